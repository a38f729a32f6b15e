// Builds object trees from template JSON. An object is
//   {"name", "active", "layer", "position", "rotation" (Euler degrees), "scale",
//    "components": [{"type": "StreetHuman", "enabled": false, fields...}], "children": [...]}
// and a linked copy of another template is
//   {"link": "Prefabs/Human", "name", "active", "layer", "position", "rotation", "scale",
//    "overrides": {"Model/Hand": {"active", "position", ..., "components": {"Type": {fields},
//                  "Type#1": {...}}, "addComponents": [...], "children": [...]}},
//    "children": [objects added under the copy's root]}.
// References in a file are template paths from that file's root. Problems are logged with the
// file, object path and field; a broken object or component is skipped, never half-made.
#pragma once

#include "platform/data/JsonReadVisitor.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

class TemplateReader {
 public:
  explicit TemplateReader(std::string file);

  // The tree of one object description, with its references resolved against its root;
  // none when the root itself cannot be built.
  std::unique_ptr<GameObject> Build(JsonView object);
  // Several roots that refer to each other by paths starting with a root's name.
  std::vector<std::unique_ptr<GameObject>> BuildRoots(JsonView objects);

 private:
  std::unique_ptr<GameObject> ReadObject(JsonView j, const std::string& path);
  // `keys` reads the object's members and reports the unknown ones once it is built.
  std::unique_ptr<GameObject> ReadPlain(JsonReadVisitor& keys, const std::string& path);
  std::unique_ptr<GameObject> ReadLink(JsonReadVisitor& keys, const std::string& path);
  // Read by the visitor that then reports the object's unknown keys.
  void ReadPlacement(JsonReadVisitor& fields, GameObject& object);
  void ReadComponents(JsonView list, GameObject& object, const std::string& path);
  void ReadComponent(JsonView j, GameObject& object, const std::string& path);
  void ReadComponentFields(JsonView j, Component& component, const DataContext& context);
  void ReadChildren(JsonView list, GameObject& parent, const std::string& path);
  void ApplyOverrides(JsonView overrides, GameObject& linkRoot, const std::string& path);
  void ApplyOverride(JsonView entry, GameObject& target, const std::string& path);
  void ResolvePending(GameObject& root);

  // Far deeper than any street needs; the tree's own walks recurse, so a limit keeps a hostile
  // file from exhausting the stack.
  static constexpr int kMaxDepth = 48;

  std::string file_;
  int depth_ = 0;
  std::vector<PendingRef> pending_;
};

}  // namespace engine
