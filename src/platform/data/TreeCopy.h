// Copies of object trees: every object's name, flags and exact placement, every component with
// its declared fields. A template's tree is built once from its JSON and kept with its values,
// so each instance is a plain copy instead of a second reading of the file (and of every
// template it links). References inside the tree point at the copy's own objects; references
// outside it (only live objects have them) keep their targets.
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

class TreeCopy {
 public:
  // Keeps the built tree (off-scene, nothing created).
  explicit TreeCopy(std::unique_ptr<GameObject> original);
  // Records a live object's tree once, for several equal copies (Copy). The object must stay
  // as it is, and alive, while copies are made.
  explicit TreeCopy(const GameObject& original);
  ~TreeCopy();

  // An off-scene copy of a live object's tree.
  static std::unique_ptr<GameObject> Of(const GameObject& original);
  // An off-scene copy of the recorded live object, as Of would make it.
  std::unique_ptr<GameObject> Copy() const;

  // A fresh off-scene copy, equal to building the template again; none (logged) when a
  // component visits other fields than its original did.
  std::unique_ptr<GameObject> Make(const std::string& file) const;

  // A reference's target: an object of the tree by its place in the walk, or one outside.
  struct Target {
    int place = -1;
    ObjectRef outside;
  };
  // One declared value, in the order the component's Fields() visits them. Lists keep their
  // length (size_t) ahead of their elements; enumerations are plain ints.
  using Value = std::variant<bool, int, float, std::string, Vec2, Vec3, Quat, Color, Bounds, size_t, Target>;

 private:
  void Record(const GameObject& object, const std::unordered_map<const Object*, int>& places);

  std::unique_ptr<GameObject> kept_;
  const GameObject& original_;
  // Per component of the walk (each object's own components after its Transform), its values.
  std::vector<std::vector<Value>> fields_;
  // How many objects and components the walk numbers, and how many references are set, so
  // that each copy makes room for them once.
  size_t places_ = 0;
  size_t references_ = 0;
};

}  // namespace engine
