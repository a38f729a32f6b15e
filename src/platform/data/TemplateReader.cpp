// Building object trees from template JSON.
#include "platform/data/TemplateReader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplatePath.h"

namespace engine {

namespace {

// Builds an off-scene object tree from template JSON. ReadObject checks a description and hands it
// to ReadPlain or, when it has a link, to ReadLink, which starts from another template's tree and
// applies overrides; both read children through ReadObject again. References met in component
// fields are collected in pending_ and set only after the whole tree stands, as they may name
// objects read later. Bad parts are logged and skipped, so one broken child does not cost its
// siblings. The path passed along serves the messages.
std::string ChildPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

void MarkFromLink(GameObject& root) {
  for (const auto& child : root.Children()) {
    // The root itself is not marked here; ReadLink gives it the link path instead.
    child->SetFromLink(true);
    MarkFromLink(*child);
  }
}

// Keys that shape the tree, with the kind of JSON value each must hold.
struct StructuralKey {
  const char* key;
  bool (*holds)(JsonView);
  const char* expected;
};

bool IsText(JsonView j) { return j.IsString(); }
bool IsList(JsonView j) { return j.IsArray(); }
bool IsMap(JsonView j) { return j.IsObject(); }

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

// The first structural key of an object that holds the wrong kind of value, reported; false
// when all are well formed.
template <size_t N>
bool HasBadStructure(const JsonReadVisitor& members, const StructuralKey (&keys)[N], const DataContext& context) {
  for (const StructuralKey& s : keys) {
    std::optional<JsonView> value = members.Peek(s.key);
    // An absent key is fine; only a value that is present must be of the right kind.
    if (value && !s.holds(*value)) {
      context.Error(s.key, std::string("expected ") + s.expected + ", found " + json::Excerpt(*value) +
                               "; the object is skipped");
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
    // "Gun#1" gives type "Gun" and index 1, the second Gun; plain "Gun" gives the first. Text
    // after the '#' that is not a number counts as 0.
    index = std::atoi(key.c_str() + hash + 1);
  }
  for (const auto& c : object.Components()) {
    // Names are compared exactly, so a component of a derived type is not found under its base's
    // name.
    if (type == c->GetType().Name() && index-- == 0) return c.get();
  }
  return nullptr;
}

}  // namespace

TemplateReader::TemplateReader(std::string file) : file_(std::move(file)) {}

std::unique_ptr<GameObject> TemplateReader::Build(JsonView object) {
  // Pending entries point into the components of the tree being built, so none may be left over
  // from an earlier tree.
  pending_.clear();
  std::unique_ptr<GameObject> root = ReadObject(object, "");
  // Must wait for the full tree, since a reference may point to an object further down the file.
  // Linked templates have resolved their own references by then, each with its own reader.
  if (root) ResolvePending(*root);
  pending_.clear();
  return root;
}

std::vector<std::unique_ptr<GameObject>> TemplateReader::BuildRoots(JsonView objects) {
  pending_.clear();
  // The roots are built under a holder so that paths start with a root's name.
  GameObject holder("");
  if (objects.IsArray()) {
    ReadChildren(objects, holder, "");
  } else {
    DataContext{file_, "", ""}.Error("objects", "expected an array of objects");
  }
  // Done while the roots still hang under the holder; once released they have no common root to
  // start a path from.
  ResolvePending(holder);
  pending_.clear();
  std::vector<std::unique_ptr<GameObject>> roots;
  // Releasing a child takes it out of the list, so the first one is taken each time and the order
  // of the file is kept. The emptied holder is destroyed on return.
  while (holder.transform().GetChildCount() > 0) {
    GameObject& child = holder.transform().GetChild(0)->gameObject();
    roots.push_back(holder.ReleaseChildOffScene(&child));
  }
  return roots;
}

std::unique_ptr<GameObject> TemplateReader::ReadObject(JsonView j, const std::string& path) {
  DataContext context{file_, path, ""};
  if (!j.IsObject()) {
    context.Error("", "expected an object description, found " + json::Excerpt(j));
    return nullptr;
  }
  JsonReadVisitor keys(j, context, nullptr);
  // Later steps take the text of "link" and "name" without checking its kind, so a wrong kind must
  // stop here.
  if (HasBadStructure(keys, kObjectKeys, context)) return nullptr;
  // The count covers nesting within this reader only. A linked template is built by a reader of
  // its own, and circles of links are caught in Prefab.
  if (depth_ >= kMaxDepth) {
    context.Error("children", "objects nested deeper than " + std::to_string(kMaxDepth) + " levels; skipped");
    return nullptr;
  }
  ++depth_;
  std::unique_ptr<GameObject> object = keys.Peek("link") ? ReadLink(keys, path) : ReadPlain(keys, path);
  --depth_;
  // Comes last because the visitor can tell which keys are unknown only after the known ones have
  // been asked for. A skipped object has not asked for all of them, so it reports none.
  if (object) keys.ReportUnknownKeys();
  return object;
}

std::unique_ptr<GameObject> TemplateReader::ReadPlain(JsonReadVisitor& keys, const std::string& path) {
  std::string name = "GameObject";
  keys("name", name);
  auto object = std::make_unique<GameObject>(std::move(name));
  ReadPlacement(keys, *object);
  if (std::optional<JsonView> list = keys.Member("components")) ReadComponents(*list, *object, path);
  if (std::optional<JsonView> list = keys.Member("children")) ReadChildren(*list, *object, path);
  return object;
}

std::unique_ptr<GameObject> TemplateReader::ReadLink(JsonReadVisitor& keys, const std::string& path) {
  // Dereferenced without a test: ReadObject comes here only when the key is present and holds
  // text.
  std::string link(keys.Member("link")->Text());
  const Prefab* prefab = Resources::Get<Prefab>(link);
  std::unique_ptr<GameObject> object = prefab ? prefab->Build() : nullptr;
  if (!object) {
    DataContext{file_, path, ""}.Error("link",
                                       "the linked template '" + link + "' cannot be used; the object is skipped");
    return nullptr;
  }
  // Must run before this object's own children are read, or they would be marked as coming from
  // the link too.
  MarkFromLink(*object);
  object->SetLinkPath(link);
  // Without a name of its own, the object keeps the one from the linked template's root.
  if (std::optional<JsonView> name = keys.Member("name")) object->SetName(std::string(name->Text()));
  ReadPlacement(keys, *object);
  // Applied before the object's own children are read, so override paths can only reach objects of
  // the linked template.
  if (std::optional<JsonView> overrides = keys.Member("overrides")) ApplyOverrides(*overrides, *object, path);
  if (std::optional<JsonView> list = keys.Member("children")) ReadChildren(*list, *object, path);
  return object;
}

void TemplateReader::ReadPlacement(JsonReadVisitor& fields, GameObject& object) {
  // Each value starts from the object's present state, so an absent key changes nothing. An
  // override with only a position keeps the linked template's rotation and scale.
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

void TemplateReader::ReadComponents(JsonView list, GameObject& object, const std::string& path) {
  if (!list.IsArray()) {
    DataContext{file_, path, ""}.Error("components", "expected an array of components");
    return;
  }
  // Includes the components already there, since a linked object comes with some. It is an upper
  // limit, as broken entries are skipped.
  object.ReserveComponents(object.Components().size() + list.Size());
  list.ForEachItem([&](JsonView j) { ReadComponent(j, object, path); });
}

void TemplateReader::ReadComponent(JsonView j, GameObject& object, const std::string& path) {
  DataContext context{file_, path, ""};
  // An entry that is not an object, or has no type, goes on with an empty type name to the lookup
  // below.
  std::optional<JsonView> typeField = j.IsObject() ? j.Find("type") : std::nullopt;
  if (typeField && !typeField->IsString()) {
    context.Error("components", "a component's type must be a text, found " + json::Excerpt(*typeField) +
                                    "; the component is skipped");
    return;
  }
  std::string typeName = typeField ? std::string(typeField->Text()) : std::string();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  // Transform is refused because an object already has one when it is made. The Component check is
  // also what makes the cast below valid.
  if (!type || type->IsAbstract() || !type->IsA(Component::StaticType()) || type->IsA(Transform::StaticType())) {
    context.Error("components", "unknown component type '" + typeName + "'; the component is skipped");
    return;
  }
  std::unique_ptr<Component> component(static_cast<Component*>(type->Create()));
  context.component = typeName;
  ReadComponentFields(j, *component, context);
  // Pending references point into the component, and moving its owner pointer does not move the
  // component, so they still hold.
  object.AddComponent(std::move(component));
}

void TemplateReader::ReadComponentFields(JsonView j, Component& component, const DataContext& context) {
  JsonReadVisitor fields(j, context, &pending_);
  // Starts from the present state, so an override that does not mention "enabled" leaves it alone.
  bool enabled = component.IsEnabled();
  fields("enabled", enabled);
  component.SetEnabled(enabled);
  component.Fields(fields);
  fields.ReportUnknownKeys({"type"});
}

void TemplateReader::ReadChildren(JsonView list, GameObject& parent, const std::string& path) {
  if (!list.IsArray()) {
    DataContext{file_, path, ""}.Error("children", "expected an array of objects");
    return;
  }
  // As with components, objects from a link may be there already.
  parent.ReserveChildren(parent.Children().size() + list.Size());
  list.ForEachItem([&](JsonView j) {
    // This name is only for messages. Siblings with equal names share a path here, and a link
    // without a name shows as "GameObject" whatever its template is called.
    std::string name = j.IsObject() ? json::TextMember(j, "name", "GameObject") : std::string();
    std::unique_ptr<GameObject> child = ReadObject(j, ChildPath(path, name));
    if (child) parent.AppendChildOffScene(std::move(child));
  });
}

void TemplateReader::ApplyOverrides(JsonView overrides, GameObject& linkRoot, const std::string& path) {
  if (!overrides.IsObject()) {
    DataContext{file_, path, ""}.Error("overrides", "expected an object of paths");
    return;
  }
  // Every target is found before anything is added, so added children cannot shift the
  // sibling indices that later paths count on.
  std::vector<std::pair<JsonView, GameObject*>> targets;
  // Members come in key order, not file order. "Human" and "Human[0]" may name the same object;
  // both are then applied, and the later key wins where they overlap.
  overrides.ForEachMember([&](std::string_view key, JsonView entry) {
    GameObject* target = FindByTemplatePath(linkRoot, key);
    if (!target) {
      DataContext{file_, path, ""}.Error("overrides", "the linked template has no object '" + std::string(key) + "'");
      return;
    }
    targets.emplace_back(entry, target);
  });
  for (auto [entry, target] : targets) {
    std::string targetPath = path;
    std::string relative;
    // The path is rebuilt from the object found rather than taken from the key. For the link's
    // root it is empty, and the link's own path is used.
    if (TemplatePathOf(linkRoot, *target, relative) && !relative.empty()) targetPath = ChildPath(path, relative);
    ApplyOverride(entry, *target, targetPath);
  }
}

void TemplateReader::ApplyOverride(JsonView entry, GameObject& target, const std::string& path) {
  DataContext context{file_, path, ""};
  if (!entry.IsObject()) {
    context.Error("overrides", "expected an object, found " + json::Excerpt(entry));
    return;
  }
  JsonReadVisitor keys(entry, context, nullptr);
  if (HasBadStructure(keys, kOverrideKeys, context)) return;
  ReadPlacement(keys, target);
  // Existing components are changed before any are added, so "Type#k" counts only those the linked
  // template brought, plus any added by an earlier override of the same object.
  if (std::optional<JsonView> components = keys.Member("components")) {
    components->ForEachMember([&](std::string_view key, JsonView fields) {
      Component* component = FindComponentByKey(target, std::string(key));
      if (!component) {
        context.Error("components", "the linked object has no component '" + std::string(key) + "'");
        return;
      }
      // A copy, so that the component's name does not show up in later messages about the object
      // itself.
      DataContext fieldContext = context;
      fieldContext.component = component->GetType().Name();
      ReadComponentFields(fields, *component, fieldContext);
    });
  }
  if (std::optional<JsonView> list = keys.Member("addComponents")) ReadComponents(*list, target, path);
  if (std::optional<JsonView> list = keys.Member("children")) ReadChildren(*list, target, path);
  keys.ReportUnknownKeys();
}

void TemplateReader::ResolvePending(GameObject& root) {
  for (PendingRef& p : pending_) {
    // References in overrides are pending in this reader, so their paths start at the root of the
    // outer tree, not at the linked object.
    Object* target = ResolveTemplatePath(root, p.path, *p.type);
    if (!target) {
      DataContext{file_, p.objectPath, p.component}.Error(
          p.field, "no " + std::string(p.type->Name()) + " at '" + p.path + "' in this template");
      // The reference keeps the value it had, and the others are still resolved.
      continue;
    }
    p.ref->Set(target);
  }
}

}  // namespace engine
