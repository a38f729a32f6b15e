// A template's tree built once from its JSON and kept with every component's field values, so
// each instance is a plain copy instead of a second reading of the file (and of every template
// it links). References inside the tree point at the copy's own objects.
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/core/Quat.h"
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
  // Takes the built tree (off-scene, nothing created).
  explicit TreeCopy(std::unique_ptr<GameObject> original);
  ~TreeCopy();

  // A fresh off-scene copy, equal to building the template again; none (logged) when a
  // component visits other fields than its original did.
  std::unique_ptr<GameObject> Make(const std::string& file) const;

  // A reference's target: an object of the tree by its place in the walk (-1: none).
  struct Target {
    int place = -1;
  };
  // One declared value, in the order the component's Fields() visits them. Lists keep their
  // length (size_t) ahead of their elements; enumerations are plain ints.
  using Value = std::variant<bool, int, float, std::string, Vec2, Vec3, Quat, Color, Bounds, size_t, Target>;

 private:
  void Record(GameObject& object, const std::unordered_map<const Object*, int>& places);

  std::unique_ptr<GameObject> original_;
  // Per component of the walk (each object's own components after its Transform), its values.
  std::vector<std::vector<Value>> fields_;
};

}  // namespace engine
