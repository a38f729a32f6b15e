// Reading declared fields from JSON.
#include "platform/data/JsonReadVisitor.h"

#include "platform/core/GameObject.h"
#include "platform/data/TemplatePath.h"

#include <algorithm>
#include <charconv>

namespace engine {

Object* ResolveTemplatePath(GameObject& root, const std::string& path, const TypeInfo& type) {
  std::string_view objectPath = path;
  int componentIndex = -1;
  if (size_t hash = path.rfind('#'); hash != std::string::npos) {
    objectPath = std::string_view(path).substr(0, hash);
    std::string_view digits = std::string_view(path).substr(hash + 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), componentIndex);
    if (ec != std::errc() || end != digits.data() + digits.size() || componentIndex < 0) return nullptr;
  }
  GameObject* target = FindByTemplatePath(root, objectPath);
  if (!target) return nullptr;
  if (type.IsA(GameObject::StaticType())) return componentIndex < 0 ? target : nullptr;
  if (componentIndex >= 0) {
    const auto& components = target->Components();
    if (static_cast<size_t>(componentIndex) >= components.size()) return nullptr;
    Component* c = components[static_cast<size_t>(componentIndex)].get();
    return c->GetType().IsA(type) ? c : nullptr;
  }
  return target->GetComponent(type);
}

JsonReadVisitor::JsonReadVisitor(JsonView object, const DataContext& context, std::vector<PendingRef>* pending)
    : object_(object), context_(context), pending_(pending) {}

std::optional<JsonView> JsonReadVisitor::Find(std::string_view name) {
  if (name.empty()) return object_;
  if (!object_.IsObject()) return std::nullopt;
  // Room for a usual component's fields at once, instead of growing one by one.
  if (seen_.empty()) seen_.reserve(8);
  seen_.push_back(name);
  return object_.Find(name);
}

std::string JsonReadVisitor::FieldName(std::string_view name) const { return prefix_ + std::string(name); }

void JsonReadVisitor::ReportUnknownKeys(std::initializer_list<const char*> ignored) const {
  if (!object_.IsObject()) return;
  auto unknown = [&](std::string_view key) {
    if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) return false;
    return std::none_of(ignored.begin(), ignored.end(), [&](const char* skip) { return key == skip; });
  };
  // Nearly always every key is known; only then are they walked in order for the reports.
  if (!object_.AnyKey(unknown)) return;
  object_.ForEachMember([&](std::string_view key, JsonView) {
    if (unknown(key)) context_.Error(FieldName(key), "unknown field");
  });
}

void JsonReadVisitor::Enum(std::string_view name, int& value, const EnumInfo& info) {
  std::optional<JsonView> j = Find(name);
  if (!j) return;
  if (j->IsString()) {
    if (auto v = info.ValueOf(j->Text())) {
      value = *v;
      return;
    }
  }
  std::string names;
  for (const EnumEntry& e : info.Entries()) names += (names.empty() ? "" : ", ") + std::string(e.name);
  context_.Error(FieldName(name),
                 "expected one of " + std::string(info.TypeName()) + " (" + names + "), found " + json::Excerpt(*j));
}

void JsonReadVisitor::Reference(std::string_view name, ObjectRef& ref, const TypeInfo& type) {
  std::optional<JsonView> j = Find(name);
  if (!j || j->IsNull()) return;
  if (!j->IsString()) {
    context_.Error(FieldName(name), "expected a path from the template root, found " + json::Excerpt(*j));
    return;
  }
  if (!pending_) {
    context_.Error(FieldName(name), "references to scene objects are not allowed here");
    return;
  }
  pending_->push_back({&ref, std::string(j->Text()), &type, context_, FieldName(name)});
}

void JsonReadVisitor::Asset(std::string_view name, AssetRefBase& asset) {
  std::optional<JsonView> j = Find(name);
  if (!j || j->IsNull()) return;
  if (!j->IsString()) {
    context_.Error(FieldName(name), "expected a resource path, found " + json::Excerpt(*j));
    return;
  }
  asset.SetPath(std::string(j->Text()));
}

void JsonReadVisitor::List(std::string_view name, ListAccess& list) {
  std::optional<JsonView> j = Find(name);
  if (!j) return;
  if (!j->IsArray()) {
    context_.Error(FieldName(name), "expected an array, found " + json::Excerpt(*j));
    return;
  }
  size_t size = j->Size();
  if (!list.Resize(size)) {
    context_.Error(FieldName(name), "expected " + std::to_string(list.Size()) + " elements, found " + std::to_string(size));
    return;
  }
  size_t i = 0;
  j->ForEachItem([&](JsonView item) {
    JsonReadVisitor element(item, context_, pending_);
    element.prefix_ = FieldName(name) + "[" + std::to_string(i) + "]";
    list.VisitElement(i++, element);
  });
}

void JsonReadVisitor::Record(std::string_view name, RecordAccess& record) {
  std::optional<JsonView> j = Find(name);
  if (!j) return;
  if (!j->IsObject()) {
    context_.Error(FieldName(name), "expected an object, found " + json::Excerpt(*j));
    return;
  }
  JsonReadVisitor fields(*j, context_, pending_);
  fields.prefix_ = FieldName(name) + ".";
  record.VisitFields(fields);
  fields.ReportUnknownKeys();
}

}  // namespace engine
