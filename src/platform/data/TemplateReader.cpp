// Building object trees from template JSON.
#include "platform/data/TemplateReader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplatePath.h"

namespace engine {

namespace {

std::string ChildPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

void MarkFromLink(GameObject& root) {
  for (const auto& child : root.Children()) {
    child->SetFromLink(true);
    MarkFromLink(*child);
  }
}

// Keys that shape the tree, with the kind of JSON value each must hold.
struct StructuralKey {
  const char* key;
  bool (*holds)(const json::Json&);
  const char* expected;
};

bool IsText(const json::Json& j) { return j.is_string(); }
bool IsList(const json::Json& j) { return j.is_array(); }
bool IsMap(const json::Json& j) { return j.is_object(); }

constexpr StructuralKey kObjectKeys[] = {
    {"name", IsText, "a text"},
    {"link", IsText, "a resource path"},
    {"components", IsList, "an array of components"},
    {"children", IsList, "an array of objects"},
    {"overrides", IsMap, "an object of paths"},
};

constexpr StructuralKey kOverrideKeys[] = {
    {"components", IsMap, "an object of components by type"},
    {"addComponents", IsList, "an array of components"},
    {"children", IsList, "an array of objects"},
};

// The first structural key of `j` that holds the wrong kind of value, reported; false when
// all are well formed.
template <size_t N>
bool HasBadStructure(const json::Json& j, const StructuralKey (&keys)[N], const DataContext& context) {
  for (const StructuralKey& s : keys) {
    auto it = j.find(s.key);
    if (it != j.end() && !s.holds(*it)) {
      context.Error(
          s.key, std::string("expected ") + s.expected + ", found " + json::Excerpt(*it) + "; the object is skipped");
      return true;
    }
  }
  return false;
}

// "Type" or "Type#k": the k-th component of exactly that type on the object.
Component* FindComponentByKey(GameObject& object, const std::string& key) {
  std::string type = key;
  int index = 0;
  if (size_t hash = key.rfind('#'); hash != std::string::npos) {
    type = key.substr(0, hash);
    index = std::atoi(key.c_str() + hash + 1);
  }
  for (const auto& c : object.Components()) {
    if (type == c->GetType().Name() && index-- == 0) return c.get();
  }
  return nullptr;
}

}  // namespace

TemplateReader::TemplateReader(std::string file) : file_(std::move(file)) {}

std::unique_ptr<GameObject> TemplateReader::Build(const json::Json& object) {
  pending_.clear();
  std::unique_ptr<GameObject> root = ReadObject(object, "");
  if (root) ResolvePending(*root);
  pending_.clear();
  return root;
}

std::vector<std::unique_ptr<GameObject>> TemplateReader::BuildRoots(const json::Json& objects) {
  pending_.clear();
  // The roots are built under a holder so that paths start with a root's name.
  GameObject holder("");
  if (objects.is_array()) {
    ReadChildren(objects, holder, "");
  } else {
    DataContext{file_, "", ""}.Error("objects", "expected an array of objects");
  }
  ResolvePending(holder);
  pending_.clear();
  std::vector<std::unique_ptr<GameObject>> roots;
  while (holder.transform().GetChildCount() > 0) {
    GameObject& child = holder.transform().GetChild(0)->gameObject();
    roots.push_back(holder.ReleaseChildOffScene(&child));
  }
  return roots;
}

std::unique_ptr<GameObject> TemplateReader::ReadObject(const json::Json& j, const std::string& path) {
  DataContext context{file_, path, ""};
  if (!j.is_object()) {
    context.Error("", "expected an object description, found " + json::Excerpt(j));
    return nullptr;
  }
  if (HasBadStructure(j, kObjectKeys, context)) return nullptr;
  if (depth_ >= kMaxDepth) {
    context.Error("children", "objects nested deeper than " + std::to_string(kMaxDepth) + " levels; skipped");
    return nullptr;
  }
  ++depth_;
  std::unique_ptr<GameObject> object = j.contains("link") ? ReadLink(j, path) : ReadPlain(j, path);
  --depth_;
  return object;
}

std::unique_ptr<GameObject> TemplateReader::ReadPlain(const json::Json& j, const std::string& path) {
  auto object = std::make_unique<GameObject>(json::TextMember(j, "name", "GameObject"));
  DataContext context{file_, path, ""};
  JsonReadVisitor keys(j, context, nullptr);
  std::string name = object->GetName();
  keys("name", name);
  ReadPlacement(j, *object, context);
  if (auto it = j.find("components"); it != j.end()) ReadComponents(*it, *object, path);
  if (auto it = j.find("children"); it != j.end()) ReadChildren(*it, *object, path);
  keys.ReportUnknownKeys({"name", "active", "layer", "position", "rotation", "scale", "components", "children"});
  return object;
}

std::unique_ptr<GameObject> TemplateReader::ReadLink(const json::Json& j, const std::string& path) {
  DataContext context{file_, path, ""};
  std::string link = j["link"].get<std::string>();
  const Prefab* prefab = Resources::Get<Prefab>(link);
  std::unique_ptr<GameObject> object = prefab ? prefab->Build() : nullptr;
  if (!object) {
    context.Error("link", "the linked template '" + link + "' cannot be used; the object is skipped");
    return nullptr;
  }
  MarkFromLink(*object);
  object->SetLinkPath(link);
  if (auto it = j.find("name"); it != j.end()) object->SetName(it->get<std::string>());
  ReadPlacement(j, *object, context);
  if (auto it = j.find("overrides"); it != j.end()) ApplyOverrides(*it, *object, path);
  if (auto it = j.find("children"); it != j.end()) ReadChildren(*it, *object, path);
  JsonReadVisitor keys(j, context, nullptr);
  keys.ReportUnknownKeys({"link", "name", "active", "layer", "position", "rotation", "scale", "overrides", "children"});
  return object;
}

void TemplateReader::ReadPlacement(const json::Json& j, GameObject& object, const DataContext& context) {
  JsonReadVisitor fields(j, context, nullptr);
  bool active = object.GetActiveSelf();
  int layer = object.GetLayer();
  Vec3 position = object.transform().GetLocalPosition();
  Quat rotation = object.transform().GetLocalRotation();
  Vec3 scale = object.transform().GetLocalScale();
  fields("active", active);
  fields("layer", layer);
  fields("position", position);
  fields("rotation", rotation);
  fields("scale", scale);
  object.SetActive(active);
  object.SetLayer(layer);
  object.transform().SetLocalPositionAndRotation(position, rotation);
  object.transform().SetLocalScale(scale);
}

void TemplateReader::ReadComponents(const json::Json& list, GameObject& object, const std::string& path) {
  if (!list.is_array()) {
    DataContext{file_, path, ""}.Error("components", "expected an array of components");
    return;
  }
  for (const json::Json& j : list) {
    DataContext context{file_, path, ""};
    if (j.is_object() && j.contains("type") && !j["type"].is_string()) {
      context.Error("components", "a component's type must be a text, found " + json::Excerpt(j["type"]) +
                                      "; the component is skipped");
      continue;
    }
    std::string typeName = json::TextMember(j, "type", "");
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->IsAbstract() || !type->IsA(Component::StaticType()) || type->IsA(Transform::StaticType())) {
      context.Error("components", "unknown component type '" + typeName + "'; the component is skipped");
      continue;
    }
    std::unique_ptr<Component> component(static_cast<Component*>(type->Create()));
    context.component = typeName;
    ReadComponentFields(j, *component, context);
    object.AddComponent(std::move(component));
  }
}

void TemplateReader::ReadComponentFields(const json::Json& j, Component& component, const DataContext& context) {
  JsonReadVisitor fields(j, context, &pending_);
  bool enabled = component.IsEnabled();
  fields("enabled", enabled);
  component.SetEnabled(enabled);
  component.Fields(fields);
  fields.ReportUnknownKeys({"type"});
}

void TemplateReader::ReadChildren(const json::Json& list, GameObject& parent, const std::string& path) {
  if (!list.is_array()) {
    DataContext{file_, path, ""}.Error("children", "expected an array of objects");
    return;
  }
  for (const json::Json& j : list) {
    std::string name = j.is_object() ? json::TextMember(j, "name", "GameObject") : std::string();
    std::unique_ptr<GameObject> child = ReadObject(j, ChildPath(path, name));
    if (child) parent.AppendChildOffScene(std::move(child));
  }
}

void TemplateReader::ApplyOverrides(const json::Json& overrides, GameObject& linkRoot, const std::string& path) {
  if (!overrides.is_object()) {
    DataContext{file_, path, ""}.Error("overrides", "expected an object of paths");
    return;
  }
  // Every target is found before anything is added, so added children cannot shift the
  // sibling indices that later paths count on.
  std::vector<std::pair<const json::Json*, GameObject*>> targets;
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    GameObject* target = FindByTemplatePath(linkRoot, it.key());
    if (!target) {
      DataContext{file_, path, ""}.Error("overrides", "the linked template has no object '" + it.key() + "'");
      continue;
    }
    targets.emplace_back(&it.value(), target);
  }
  for (auto [entry, target] : targets) {
    std::string targetPath = path;
    std::string relative;
    if (TemplatePathOf(linkRoot, *target, relative) && !relative.empty()) targetPath = ChildPath(path, relative);
    ApplyOverride(*entry, *target, targetPath);
  }
}

void TemplateReader::ApplyOverride(const json::Json& entry, GameObject& target, const std::string& path) {
  DataContext context{file_, path, ""};
  if (!entry.is_object()) {
    context.Error("overrides", "expected an object, found " + json::Excerpt(entry));
    return;
  }
  if (HasBadStructure(entry, kOverrideKeys, context)) return;
  ReadPlacement(entry, target, context);
  if (auto it = entry.find("components"); it != entry.end()) {
    for (auto c = it->begin(); c != it->end(); ++c) {
      Component* component = FindComponentByKey(target, c.key());
      if (!component) {
        context.Error("components", "the linked object has no component '" + c.key() + "'");
        continue;
      }
      DataContext fieldContext = context;
      fieldContext.component = component->GetType().Name();
      ReadComponentFields(c.value(), *component, fieldContext);
    }
  }
  if (auto it = entry.find("addComponents"); it != entry.end()) ReadComponents(*it, target, path);
  if (auto it = entry.find("children"); it != entry.end()) ReadChildren(*it, target, path);
  JsonReadVisitor keys(entry, context, nullptr);
  keys.ReportUnknownKeys(
      {"active", "layer", "position", "rotation", "scale", "components", "addComponents", "children"});
}

void TemplateReader::ResolvePending(GameObject& root) {
  for (PendingRef& p : pending_) {
    Object* target = ResolveTemplatePath(root, p.path, *p.type);
    if (!target) {
      p.context.Error(p.field, "no " + std::string(p.type->Name()) + " at '" + p.path + "' in this template");
      continue;
    }
    p.ref->Set(target);
  }
}

}  // namespace engine
