// Writes object trees back as template JSON (the form TemplateReader reads): only what differs
// from a fresh object, references as paths from the written root, and linked copies as their
// link with overrides against a fresh copy of the linked template. A linked copy whose
// structure no longer matches its template (an object or component of the template removed)
// is written out in full instead, with a warning.
#pragma once

#include "platform/data/JsonValues.h"

namespace engine {

class Component;
class GameObject;

class TemplateWriter {
 public:
  // `object`'s tree; references to objects outside it are dropped with a warning.
  static json::Json Write(const GameObject& object);

 private:
  explicit TemplateWriter(const GameObject& root) : root_(root) {}

  json::Json WriteObject(const GameObject& object) const;
  json::Json WritePlain(const GameObject& object) const;
  json::Json WriteLinked(const GameObject& object) const;
  json::Json WriteComponent(Component& component) const;
  bool Diff(const GameObject& current, GameObject& pristine, const std::string& path, const GameObject& linkRoot,
            const GameObject& pristineRoot, json::Json& overrides, json::Json& added) const;
  void DiffComponent(Component& current, Component& pristine, const GameObject& linkRoot,
                     const GameObject& pristineRoot, json::Json& out) const;
  void DropOutside(json::Json& fields, const Component& component) const;
  void DropOutsideIn(json::Json& value, const Component& component, const std::string& where) const;
  static void WarnOutside(const Component& component, const std::string& field);

  const GameObject& root_;
};

}  // namespace engine
