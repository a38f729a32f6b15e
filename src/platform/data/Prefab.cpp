// Templates: loading, building and instantiating.
#include "platform/data/Prefab.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateReader.h"
#include "platform/data/TreeCopy.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace engine {

// Turns template data into object trees and places them in the running scene. The first successful
// Build reads the tree straight from the data. When the next one succeeds too, its tree is
// recorded as a TreeCopy, the data is released and later trees are made from the record. Reading
// goes through TemplateReader, which calls Build of other templates for their links, so a stack
// shared by all templates shows which ones are in progress.
SS_DEFINE_TYPE(Prefab);

namespace {

// Templates being built right now, to catch a template that links itself.
std::vector<const Prefab*>& BuildStack() {
  static std::vector<const Prefab*> stack;
  return stack;
}

const LoaderRegistrar prefabLoader(Prefab::StaticType(), ".json",
                                   [](const std::string& file, std::string_view path) -> std::unique_ptr<Object> {
                                     std::optional<JsonDocument> data = ReadJsonDocument(file);
                                     if (!data) return nullptr;
                                     return std::make_unique<Prefab>(std::make_unique<JsonDocument>(std::move(*data)),
                                                                     file, std::string(path));
                                   });

}  // namespace

Prefab::Prefab() : data_(std::make_unique<JsonDocument>(nlohmann::json())) {}

Prefab::Prefab(nlohmann::json data, std::string file, std::string path)
    : Prefab(std::make_unique<JsonDocument>(std::move(data)), std::move(file), std::move(path)) {}

Prefab::Prefab(std::unique_ptr<JsonDocument> data, std::string file, std::string path)
    : data_(std::move(data)), file_(std::move(file)), path_(std::move(path)) {}

Prefab::~Prefab() = default;

std::unique_ptr<GameObject> Prefab::Build() const {
  // Must come first: once the record exists, data_ is null and Read would dereference it.
  if (built_) return built_->Make(file_);
  std::unique_ptr<GameObject> tree = Read();
  // A template used once (a stage) is not kept. Used again, it is read once more and kept.
  if (!tree || !usedBefore_) {
    // A failed read clears the flag and keeps the data, so the next call tries again. Only two
    // successes in a row lead to a kept record.
    usedBefore_ = tree != nullptr;
    return tree;
  }
  built_ = std::make_unique<TreeCopy>(std::move(tree));
  data_.reset();
  return built_->Make(file_);
}

std::unique_ptr<GameObject> Prefab::Read() const {
  auto& stack = BuildStack();
  // Suppose A links B and B links A: the stack holds A and B when A is asked for again, and that
  // inner Build gives none. The reader then skips only the linking object, so the rest of B and A
  // can still be built.
  if (std::find(stack.begin(), stack.end(), this) != stack.end()) {
    Log::Error("[Data] " + file_ + ": the template links itself");
    return nullptr;
  }
  stack.push_back(this);
  std::unique_ptr<GameObject> tree = TemplateReader(file_).Build(data_->Root());
  stack.pop_back();
  return tree;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
  std::unique_ptr<GameObject> tree = Build();
  if (!tree) return nullptr;
  return Scene::Current().Adopt(std::move(tree), parent);
}

GameObject* Prefab::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
  std::unique_ptr<GameObject> tree = Build();
  if (!tree) return nullptr;
  // Set before Adopt so that code run while the tree enters the scene does not meet the template's
  // own placement. Under a parent these are only provisional local values, which the call after
  // Adopt corrects.
  tree->transform().SetLocalPositionAndRotation(position, rotation);
  GameObject* object = Scene::Current().Adopt(std::move(tree), parent);
  // The position and rotation given are world values.
  object->transform().SetPositionAndRotation(position, rotation);
  return object;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  // The original is recorded anew on each call. For many copies of one object, record it once and
  // use the overload below.
  return Instantiate(TreeCopy(original), parent);
}

GameObject* Instantiate(const TreeCopy& recorded, Transform* parent) {
  std::unique_ptr<GameObject> tree = recorded.Copy();
  if (!tree) return nullptr;
  return Scene::Current().Adopt(std::move(tree), parent);
}

}  // namespace engine
