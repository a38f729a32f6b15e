// One reference lookup and, for scene objects and components, their object's destruction mark.
#include "platform/motion/OwnerGone.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {

bool OwnerGone(const ObjectRef& owner) {
  if (!owner.WasSet()) return false;
  const Object* object = owner.GetObject();
  if (object == nullptr) return true;
  const TypeInfo& type = object->GetType();
  if (type.IsA(Component::StaticType())) return static_cast<const Component*>(object)->gameObject().IsDestroyed();
  if (type.IsA(GameObject::StaticType())) return static_cast<const GameObject*>(object)->IsDestroyed();
  return false;
}

}  // namespace engine
