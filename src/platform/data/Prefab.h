// A template loaded by resource path ("Prefabs/Police Car", "Stage/3"): kept as data and
// built into a fresh object tree each time it is instantiated.
#pragma once

#include "platform/core/GameObject.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace engine {

class JsonDocument;
class TreeCopy;

class Prefab : public Object {
  SS_OBJECT(Prefab, Object)

 public:
  Prefab();
  Prefab(nlohmann::json data, std::string file, std::string path);
  Prefab(std::unique_ptr<JsonDocument> data, std::string file, std::string path);
  ~Prefab() override;

  const std::string& GetPath() const { return path_; }
  const std::string& GetFile() const { return file_; }

  // A new tree off-scene (nothing created yet); none when the template cannot be built,
  // including a template that links itself. From the second call on, the tree is read once
  // more, kept, and copied (and the file's data let go).
  std::unique_ptr<GameObject> Build() const;
  // A copy placed under `parent` (none: a root) in the running scene, its lifecycle run.
  GameObject* Instantiate(Transform* parent = nullptr) const;
  GameObject* Instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const;

 private:
  std::unique_ptr<GameObject> Read() const;

  mutable std::unique_ptr<JsonDocument> data_;
  std::string file_;
  std::string path_;
  mutable bool usedBefore_ = false;
  mutable std::unique_ptr<TreeCopy> built_;
};

// A copy of a live object's tree, as the engine's Instantiate of an existing object.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// A copy of a live object recorded once (TreeCopy), placed as the one above places it.
GameObject* Instantiate(const TreeCopy& recorded, Transform* parent = nullptr);

}  // namespace engine
