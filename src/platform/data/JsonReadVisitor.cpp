// Reading declared fields from JSON.
#include "platform/data/JsonReadVisitor.h"

#include "platform/core/GameObject.h"
#include "platform/data/TemplatePath.h"

#include <algorithm>
#include <charconv>

namespace engine {

// Fills declared fields from a JSON object and turns the paths of references into objects. A
// visitor first lists the object's members, then each field looks its own up, marks it as asked
// for and converts it or reports an error. Lists and records read through child visitors that
// share the context and the pending references and point back to their parent for error names.
// ReportUnknownKeys relies on the marks, so it must run after the fields were visited. References
// are only queued, because their targets may not be built yet; ResolveTemplatePath is for when the
// tree is complete.
Object* ResolveTemplatePath(GameObject& root, const std::string& path, const TypeInfo& type) {
  std::string_view objectPath = path;
  int componentIndex = -1;
  // "a/b#2" splits into the object path "a/b" and index 2; without a '#' the index stays -1,
  // meaning none was given.
  if (size_t hash = path.rfind('#'); hash != std::string::npos) {
    objectPath = std::string_view(path).substr(0, hash);
    std::string_view digits = std::string_view(path).substr(hash + 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), componentIndex);
    // The number must fill the whole rest of the path: "#", "#2x" and "#-1" all resolve to
    // nothing.
    if (ec != std::errc() || end != digits.data() + digits.size() || componentIndex < 0) return nullptr;
  }
  GameObject* target = FindByTemplatePath(root, objectPath);
  if (!target) return nullptr;
  // A component index makes no sense for a reference to the object itself, so such a path is
  // refused.
  if (type.IsA(GameObject::StaticType())) return componentIndex < 0 ? target : nullptr;
  if (componentIndex >= 0) {
    const auto& components = target->Components();
    if (static_cast<size_t>(componentIndex) >= components.size()) return nullptr;
    Component* c = components[static_cast<size_t>(componentIndex)].get();
    // An explicit index is binding: a component of another type there gives none, not a search for
    // a better match.
    return c->GetType().IsA(type) ? c : nullptr;
  }
  return target->GetComponent(type);
}

// Members beyond the first twelve sit in more_ and so come later in the file; that is why it is
// searched first.
template <class Self>
auto* JsonReadVisitor::Lookup(Self& self, std::string_view name) {
  // From the end: of equal keys the last in the file counts, as in the tree.
  auto same = [name](const Entry& entry) { return entry.name == name; };
  if (auto more = std::find_if(self.more_.rbegin(), self.more_.rend(), same); more != self.more_.rend()) return &*more;
  // Unused slots of few_ must stay out of the search: with 5 members it starts at slot 4, with 15
  // at slot 11.
  auto few =
      std::make_reverse_iterator(self.few_.begin() + static_cast<std::ptrdiff_t>(std::min(self.count_, kFewMembers)));
  auto it = std::find_if(few, self.few_.rend(), same);
  return it != self.few_.rend() ? &*it : nullptr;
}

// Entries hold views of names and values, so the JSON must outlive the visitor, as must the
// context. Anything but an object leaves no entries: named fields then count as absent, while an
// unnamed one still gets the value itself.
JsonReadVisitor::JsonReadVisitor(JsonView object, const DataContext& context, std::vector<PendingRef>* pending)
    : object_(object), context_(context), pending_(pending) {
  if (object_.IsObject())
    object_.ForEachMemberAsStored([this](std::string_view name, JsonView value) { AddMember(name, value); });
}

void JsonReadVisitor::AddMember(std::string_view name, JsonView value) {
  if (count_ < kFewMembers) {
    few_[count_] = {name, value, false};
  } else {
    more_.push_back({name, value, false});
  }
  ++count_;
}

std::optional<JsonView> JsonReadVisitor::Find(std::string_view name) {
  // List elements that are plain values are read this way: the child visitor holds the item and
  // the field has no name.
  if (name.empty()) return object_;
  Entry* entry = Lookup(*this, name);
  if (!entry) return std::nullopt;
  // Marks just the last of several equal keys; ReportUnknownKeys makes up for the others.
  entry->asked = true;
  return entry->value;
}

std::optional<JsonView> JsonReadVisitor::Peek(std::string_view name) const {
  const Entry* entry = Lookup(*this, name);
  if (!entry) return std::nullopt;
  return entry->value;
}

// Keeps a pointer to the parent and a view of the field name, so a child must not outlive the call
// that made it; List and Record keep theirs as locals.
JsonReadVisitor::JsonReadVisitor(JsonView object, const JsonReadVisitor& parent, std::string_view field, size_t element)
    : JsonReadVisitor(object, parent.context_, parent.pending_) {
  parent_ = &parent;
  parentField_ = field;
  element_ = element;
}

// Walks up the parents recursively. For element 2 of "points" holding an unnamed record, field "x"
// becomes "points[2].x": the element adds "[2]", the record adds the dot.
std::string JsonReadVisitor::Prefix() const {
  if (!parent_) return {};
  std::string outer = parent_->FieldName(parentField_);
  return element_ == kNotAnElement ? outer + "." : outer + "[" + std::to_string(element_) + "]";
}

std::string JsonReadVisitor::FieldName(std::string_view name) const { return Prefix() + std::string(name); }

void JsonReadVisitor::ReportUnknownKeys(std::initializer_list<const char*> ignored) const {
  auto entries = [this](auto&& visit) {
    std::for_each(few_.begin(), few_.begin() + static_cast<std::ptrdiff_t>(std::min(count_, kFewMembers)), visit);
    std::for_each(more_.begin(), more_.end(), visit);
  };
  std::vector<std::string_view> unknown;
  entries([&](const Entry& entry) {
    bool skip =
        entry.asked || std::any_of(ignored.begin(), ignored.end(), [&](const char* key) { return entry.name == key; });
    if (!skip) unknown.push_back(entry.name);
  });
  if (unknown.empty()) return;
  // A key the file repeats is one key: known when any of its entries was asked for, reported
  // once, in key order, as the tree lists them.
  std::vector<std::string_view> known;
  entries([&](const Entry& entry) {
    if (entry.asked) known.push_back(entry.name);
  });
  std::sort(known.begin(), known.end());
  std::sort(unknown.begin(), unknown.end());
  unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
  for (std::string_view key : unknown) {
    // If "hp" appears twice and was read, its first entry is unmarked and lands in unknown, but
    // the marked one puts it in known, so nothing is reported.
    if (!std::binary_search(known.begin(), known.end(), key)) context_.Error(FieldName(key), "unknown field");
  }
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
  // Reached both by a value that is not a string and by a name the enumeration lacks; the field
  // keeps its value.
  std::string names;
  for (const EnumEntry& e : info.Entries()) names += (names.empty() ? "" : ", ") + std::string(e.name);
  context_.Error(FieldName(name),
                 "expected one of " + std::string(info.TypeName()) + " (" + names + "), found " + json::Excerpt(*j));
}

void JsonReadVisitor::Reference(std::string_view name, ObjectRef& ref, const TypeInfo& type) {
  std::optional<JsonView> j = Find(name);
  // An explicit null is like a missing field, except that its key now counts as known.
  if (!j || j->IsNull()) return;
  if (!j->IsString()) {
    context_.Error(FieldName(name), "expected a path from the template root, found " + json::Excerpt(*j));
    return;
  }
  if (!pending_) {
    context_.Error(FieldName(name), "references to scene objects are not allowed here");
    return;
  }
  // Keeps the address of ref, so the field must not move before the reference is resolved. The
  // texts are copied because the entry may outlast this visitor.
  pending_->push_back({&ref, std::string(j->Text()), &type, std::string(context_.objectPath),
                       std::string(context_.component), FieldName(name)});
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
  // A list that can't take this size refuses, and its own size is the expected one: "expected 3
  // elements, found 4".
  if (!list.Resize(size)) {
    context_.Error(FieldName(name),
                   "expected " + std::to_string(list.Size()) + " elements, found " + std::to_string(size));
    return;
  }
  size_t i = 0;
  j->ForEachItem([&](JsonView item) {
    // Gets the index before it moves on, so errors inside name the right element.
    JsonReadVisitor element(item, *this, name, i);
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
  JsonReadVisitor fields(*j, *this, name, kNotAnElement);
  record.VisitFields(fields);
  // The parent marked just the record's own key, so unknown keys inside it have to be reported
  // here.
  fields.ReportUnknownKeys();
}

}  // namespace engine
