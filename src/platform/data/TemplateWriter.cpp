// Writing object trees as template JSON.
#include "platform/data/TemplateWriter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/JsonWriteVisitor.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplatePath.h"

#include <map>

namespace engine {

namespace {

// The root's path is empty, so its children get no leading slash: "" and "Model" give "Model",
// then "Hand" gives "Model/Hand".
std::string ChildPath(const std::string& parent, const std::string& segment) {
  return parent.empty() ? segment : parent + "/" + segment;
}

// The placement fields of `object` that differ from `reference`'s (none: a fresh object).
void WritePlacement(const GameObject& object, const GameObject* reference, json::Json& out) {
  GameObject fresh;
  // Without a reference the defaults are those of a newly made GameObject, so an untouched plain
  // object writes no placement keys at all.
  const GameObject& base = reference ? *reference : fresh;
  if (object.GetActiveSelf() != base.GetActiveSelf()) out["active"] = object.GetActiveSelf();
  if (object.GetLayer() != base.GetLayer()) out["layer"] = object.GetLayer();
  const Transform& t = object.transform();
  const Transform& b = base.transform();
  // The comparison is made on the JSON values, so a difference that does not show in the written
  // form leaves no key behind.
  auto put = [&](const char* key, json::Json mine, json::Json theirs) {
    if (mine != theirs) out[key] = std::move(mine);
  };
  put("position", json::ToJson(t.GetLocalPosition()), json::ToJson(b.GetLocalPosition()));
  put("rotation", json::ToJson(t.GetLocalRotation()), json::ToJson(b.GetLocalRotation()));
  put("scale", json::ToJson(t.GetLocalScale()), json::ToJson(b.GetLocalScale()));
}

// The key of a component among its object's components: "Type", or "Type#k" for the k-th.
std::string ComponentKey(const GameObject& object, const Component& component) {
  // Counts the components of the same type that stand before this one. With two StreetHuman
  // components the first is "StreetHuman" and the second "StreetHuman#1", so a key depends on the
  // order of the components.
  int index = 0;
  for (const auto& c : object.Components()) {
    if (c.get() == &component) break;
    if (c->GetType().Name() == std::string_view(component.GetType().Name())) ++index;
  }
  std::string key = component.GetType().Name();
  return index == 0 ? key : key + "#" + std::to_string(index);
}

// Rebuilds the key of each component and compares, so that keys are made in one place only. Null
// means the object has no component of that type at that index; Diff takes this as removed or
// added, depending on which side it searches.
Component* FindByKey(GameObject& object, const std::string& key) {
  for (const auto& c : object.Components()) {
    if (ComponentKey(object, *c) == key) return c.get();
  }
  return nullptr;
}

// A child's segment counted among the siblings that came from the linked template.
std::string LinkedSegment(const GameObject& child) {
  // Children added to the copy are skipped, since counting them would shift the indexes away from
  // those in a fresh copy of the template. The index appears only when a name repeats: a single
  // "Hand" stays "Hand", while two become "Hand[0]" and "Hand[1]".
  int index = 0;
  int same = 0;
  for (const auto& sibling : child.GetParent()->Children()) {
    if (!sibling->IsFromLink() || sibling->GetName() != child.GetName()) continue;
    if (sibling.get() == &child) index = same;
    ++same;
  }
  return same <= 1 ? child.GetName() : child.GetName() + "[" + std::to_string(index) + "]";
}

// Marks a reference whose target lies outside the root that the fields were written against. Such
// a marker must not reach the output, so DropOutside removes it.
bool IsOutsideMarker(const json::Json& j) { return j.is_object() && j.contains("outside"); }

}  // namespace

// The object passed in becomes root_, against which references are written at every depth of the
// recursion.
json::Json TemplateWriter::Write(const GameObject& object) { return TemplateWriter(object).WriteObject(object); }

// Used for added children as well, so a linked copy nested anywhere in a plain tree is still
// written as its link.
json::Json TemplateWriter::WriteObject(const GameObject& object) const {
  return object.GetLinkPath().empty() ? WritePlain(object) : WriteLinked(object);
}

json::Json TemplateWriter::WritePlain(const GameObject& object) const {
  json::Json out{{"name", object.GetName()}};
  WritePlacement(object, nullptr, out);
  json::Json components = json::Json::array();
  // Component 0 is the Transform, whose values WritePlacement has already written.
  for (size_t i = 1; i < object.Components().size(); ++i) components.push_back(WriteComponent(*object.Components()[i]));
  if (!components.empty()) out["components"] = std::move(components);
  json::Json children = json::Json::array();
  for (const auto& child : object.Children()) children.push_back(WriteObject(*child));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

json::Json TemplateWriter::WriteComponent(Component& component) const {
  json::Json out{{"type", component.GetType().Name()}};
  if (!component.IsEnabled()) out["enabled"] = false;
  json::Json fields = WriteChangedFields(component, &root_);
  // Must run before the fields are merged into the result, so that outside markers are gone by
  // then.
  DropOutside(fields, component);
  out.update(fields);
  return out;
}

void TemplateWriter::DropOutside(json::Json& fields, const Component& component) const {
  DropOutsideIn(fields, component, "");
}

// Walks lists and records too: a reference inside them is as unsaveable as a plain field.
void TemplateWriter::DropOutsideIn(json::Json& value, const Component& component, const std::string& where) const {
  // A list element is replaced by null, because erasing it would shift the elements after it. A
  // record's member can be erased, as members are found by name.
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) {
      // A list keeps its length: the dropped reference reads back as none.
      if (IsOutsideMarker(value[i])) {
        WarnOutside(component, where + "[" + std::to_string(i) + "]");
        value[i] = nullptr;
      } else {
        DropOutsideIn(value[i], component, where + "[" + std::to_string(i) + "]");
      }
    }
    return;
  }
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end();) {
    // Builds the field path for the warning, such as "targets[2].object" for a member of a record
    // inside a list.
    std::string field = where.empty() ? it.key() : where + "." + it.key();
    if (IsOutsideMarker(*it)) {
      WarnOutside(component, field);
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
      // advances by itself only in the other branch.
      it = value.erase(it);
    } else {
      DropOutsideIn(*it, component, field);
      ++it;
    }
  }
}

void TemplateWriter::WarnOutside(const Component& component, const std::string& field) {
  Log::Warning("[Data] " + component.gameObject().GetName() + ", " + component.GetType().Name() + "." + field +
               ": points outside the written template; it is not saved");
}

json::Json TemplateWriter::WriteLinked(const GameObject& object) const {
  const Prefab* prefab = Resources::Get<Prefab>(object.GetLinkPath());
  std::unique_ptr<GameObject> pristine = prefab ? prefab->Build() : nullptr;
  json::Json overrides = json::Json::object();
  json::Json added = json::Json::array();
  // Diff may have filled part of the overrides before it returns false; both results are then
  // discarded and the object is written plainly. A template that cannot be found or built ends the
  // same way.
  if (!pristine || !Diff(object, *pristine, "", object, *pristine, overrides, added)) {
    Log::Warning("[Data] '" + object.GetName() + "' no longer matches its template '" + object.GetLinkPath() +
                 "'; it is written out in full");
    return WritePlain(object);
  }
  json::Json out{{"link", object.GetLinkPath()}, {"name", object.GetName()}};
  // The root's placement is compared with the template's own root, not with a fresh object, and
  // goes beside the link rather than into the overrides.
  WritePlacement(object, pristine.get(), out);
  if (!overrides.empty()) out["overrides"] = std::move(overrides);
  if (!added.empty()) out["children"] = std::move(added);
  return out;
}

// Walks the copy and the fresh template side by side and collects one override entry per changed
// object, keyed by its path. False means the structures differ in a way overrides cannot express,
// and it passes straight up through the recursion.
bool TemplateWriter::Diff(const GameObject& current, GameObject& pristine, const std::string& path,
                          const GameObject& linkRoot, const GameObject& pristineRoot, json::Json& overrides,
                          json::Json& added) const {
  json::Json entry = json::Json::object();
  if (!path.empty()) WritePlacement(current, &pristine, entry);
  // Each component of the template must still be present, since an override can change or add a
  // component but has no form for removing one. The const_cast only serves FindByKey's signature;
  // nothing is modified here.
  for (size_t i = 1; i < pristine.Components().size(); ++i) {
    if (!FindByKey(const_cast<GameObject&>(current), ComponentKey(pristine, *pristine.Components()[i]))) return false;
  }
  for (size_t i = 1; i < current.Components().size(); ++i) {
    Component& component = *current.Components()[i];
    std::string key = ComponentKey(current, component);
    Component* original = FindByKey(pristine, key);
    // A key unknown to the template belongs to an added component, which is written whole instead
    // of as a difference.
    if (!original) {
      entry["addComponents"].push_back(WriteComponent(component));
      continue;
    }
    json::Json fields = json::Json::object();
    DiffComponent(component, *original, linkRoot, pristineRoot, fields);
    if (!fields.empty()) entry["components"][key] = std::move(fields);
  }
  json::Json childAdditions = json::Json::array();
  size_t matched = 0;
  for (const auto& child : current.Children()) {
    if (!child->IsFromLink()) {
      childAdditions.push_back(WriteObject(*child));
      continue;
    }
    std::string segment = LinkedSegment(*child);
    GameObject* original = FindByTemplatePath(pristine, segment);
    if (!original) return false;
    ++matched;
    if (!Diff(*child, *original, ChildPath(path, segment), linkRoot, pristineRoot, overrides, added)) return false;
  }
  // Each child from the link found its counterpart, but the template may have more. With three
  // children in the template and two left in the copy, matched is 2 and the copy counts as changed
  // in structure.
  if (matched != pristine.Children().size()) return false;
  if (!childAdditions.empty()) {
    // Children added under the root go into the link's own "children" list; deeper ones belong to
    // the override entry of their parent.
    if (path.empty()) {
      added = std::move(childAdditions);
    } else {
      entry["children"] = std::move(childAdditions);
    }
  }
  // Unchanged objects leave no entry, so an untouched copy is written as little more than its link
  // and name.
  if (!entry.empty()) overrides[path] = std::move(entry);
  return true;
}

// Leaves `out` empty when nothing differs, which Diff uses to omit the component.
void TemplateWriter::DiffComponent(Component& current, Component& pristine, const GameObject& linkRoot,
                                   const GameObject& pristineRoot, json::Json& out) const {
  if (current.IsEnabled() != pristine.IsEnabled()) out["enabled"] = current.IsEnabled();
  // Both sides are compared with references relative to their own copy's root; what differs
  // is then written relative to the file's root, which is how the reader resolves overrides.
  json::Json mine = WriteAllFields(current, &linkRoot);
  json::Json theirs = WriteAllFields(pristine, &pristineRoot);
  json::Json inFile;
  for (auto it = mine.begin(); it != mine.end(); ++it) {
    auto other = theirs.find(it.key());
    if (other != theirs.end() && *other == it.value()) continue;
    // Written at the first difference only, because most components of a copy match the template
    // and need no third pass over their fields.
    if (inFile.is_null()) inFile = WriteAllFields(current, &root_);
    out[it.key()] = inFile[it.key()];
  }
  // Runs on the values relative to the file's root: a reference that leaves the linked copy but
  // stays within the written tree is kept.
  DropOutside(out, current);
}

}  // namespace engine
