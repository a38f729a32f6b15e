// Writing declared fields to JSON.
#include "platform/data/JsonWriteVisitor.h"

#include "platform/core/GameObject.h"
#include "platform/data/TemplatePath.h"

#include <memory>
#include <unordered_map>

namespace engine {

namespace {

// The reference path of a component on its object: none when it is the first of the field's type.
std::string ComponentSuffix(const Component& target, const TypeInfo& fieldType) {
  // The number is the component's place in the owner's whole list, not among components of the
  // field's type. With components A, B, B and a field of type B, the first B gives no suffix and
  // the second gives "#2". Override keys in templates count differently: there "B#1" is the second
  // B.
  const GameObject& owner = target.gameObject();
  if (owner.GetComponent(fieldType) == &target) return {};
  const auto& components = owner.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i].get() == &target) return "#" + std::to_string(i);
  }
  return {};
}

// Fields of a default-made object of each type, written once.
const json::Json& DefaultFields(const TypeInfo& type) {
  // Keyed by the address of the type. Entries are never removed, and an unordered_map keeps its
  // elements in place when it grows, so the returned reference stays usable while other types are
  // added.
  static std::unordered_map<const TypeInfo*, json::Json> cache;
  auto it = cache.find(&type);
  if (it != cache.end()) return it->second;
  json::Json fields = json::Json::object();
  // There is no root here, so a reference that is set by default is written as the outside marker.
  // A type that cannot be created keeps an empty object, and then none of its fields count as
  // default.
  if (std::unique_ptr<Object> fresh{type.Create()}) fields = WriteAllFields(*fresh, nullptr);
  return cache.emplace(&type, std::move(fields)).first->second;
}

}  // namespace

// An empty name means the value is the whole output, not a member of it. This lets the writer that
// List makes for one element fill that element directly.
void JsonWriteVisitor::Put(std::string_view name, json::Json value) {
  if (name.empty()) {
    out_ = std::move(value);
  } else {
    out_[std::string(name)] = std::move(value);
  }
}

void JsonWriteVisitor::Enum(std::string_view name, int& value, const EnumInfo& info) {
  std::string_view text = info.NameOf(value);
  // A number with no name in the enum is written as the plain number, so the value is not lost.
  Put(name, text.empty() ? json::Json(value) : json::Json(std::string(text)));
}

void JsonWriteVisitor::Reference(std::string_view name, ObjectRef& ref, const TypeInfo& type) {
  Object* target = ref.GetObject();
  if (!target) {
    Put(name, nullptr);
    return;
  }
  const GameObject* object = nullptr;
  std::string suffix;
  if (target->GetType().IsA(GameObject::StaticType())) {
    object = static_cast<const GameObject*>(target);
  } else {
    // Whatever is not a GameObject is taken to be a component without a further check, so a
    // reference may only point to one of the two.
    auto* component = static_cast<const Component*>(target);
    object = &component->gameObject();
    suffix = ComponentSuffix(*component, type);
  }
  std::string path;
  if (!refRoot_ || !TemplatePathOf(*refRoot_, *object, path)) {
    // Copies of live objects keep such references; files cannot.
    outside_ = true;
    Put(name, json::Json{{"outside", true}, {"slot", target->SlotIndex()}, {"generation", target->SlotGeneration()}});
    return;
  }
  // A component at index 2 on "Model/Hand" becomes "Model/Hand#2"; the root itself becomes "".
  Put(name, path + suffix);
}

void JsonWriteVisitor::Asset(std::string_view name, AssetRefBase& asset) {
  Put(name, asset.IsSet() ? json::Json(asset.Path()) : json::Json(nullptr));
}

void JsonWriteVisitor::List(std::string_view name, ListAccess& list) {
  json::Json array = json::Json::array();
  for (size_t i = 0; i < list.Size(); ++i) {
    json::Json element;
    JsonWriteVisitor writer(element, refRoot_);
    list.VisitElement(i, writer);
    // The element's writer has a flag of its own. Without this step, an outside reference deep in
    // a list would not reach the caller.
    outside_ = outside_ || writer.outside_;
    array.push_back(std::move(element));
  }
  Put(name, std::move(array));
}

void JsonWriteVisitor::Record(std::string_view name, RecordAccess& record) {
  json::Json fields = json::Json::object();
  JsonWriteVisitor writer(fields, refRoot_);
  record.VisitFields(writer);
  outside_ = outside_ || writer.outside_;
  Put(name, std::move(fields));
}

json::Json WriteAllFields(Object& object, const GameObject* refRoot, bool* outside) {
  json::Json fields = json::Json::object();
  JsonWriteVisitor writer(fields, refRoot);
  object.Fields(writer);
  // The flag is overwritten, not added to, so a caller that writes several objects must combine
  // the results itself.
  if (outside) *outside = writer.WroteOutsideReference();
  return fields;
}

json::Json WriteChangedFields(Object& object, const GameObject* refRoot, bool* outside) {
  json::Json fields = WriteAllFields(object, refRoot, outside);
  const json::Json& defaults = DefaultFields(object.GetType());
  // The walk goes over the defaults while erasing from the other object, so no iterator in use is
  // invalidated. Values are compared whole: with a default of 5, a 5 is dropped and a 7 stays,
  // while a record with one changed field is kept with all its fields.
  for (auto it = defaults.begin(); it != defaults.end(); ++it) {
    auto mine = fields.find(it.key());
    if (mine != fields.end() && *mine == it.value()) fields.erase(mine);
  }
  return fields;
}

}  // namespace engine
