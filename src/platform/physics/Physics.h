// The physics world of the running engine: its volumes and bodies, stepped once per frame in
// the Physics phase. A step, in order:
//   1. non-kinematic bodies move by Time::DeltaTime() (see Rigidbody.h);
//   2. every volume whose transform (or an ancestor's) or own shape changed is placed again;
//      boxes keep their rotation (exact turned-box tests, not world-axis boxes);
//   3. the touching pairs are found (bands and sweeps, asked again only for the volumes that
//      changed since the last step, then exact shape tests); a pair counts only when at least
//      one of its volumes is a trigger, and two volumes of one object never pair. Solid volumes do not push each other;
//      nothing but the ground plane stops a body;
//   4. OnTriggerExit for the pairs that no longer touch, then OnTriggerEnter for the new ones,
//      each to every enabled component of both objects, once per pair per step, naming the
//      other side's collider.
// All of a step's events are gathered before the first is sent, and every handle is checked
// again before each one, so handlers may destroy, disable, move or add volumes.
// Between steps:
//   - a volume that stops taking part (disabled, its object deactivated or destroyed) ends its
//     touches at once: the other side hears OnTriggerExit naming it, while it still exists.
//     Its own object hears it too when only the collider was switched off; an object that is
//     being deactivated or destroyed hears nothing more;
//   - a volume that starts taking part (enabled, activated, added) hears its first touches at
//     the next step, the ones it already overlaps included;
//   - an object marked for destruction starts no new touches.
// Ray casts read the transforms as they are at the call, so they see moves made since the
// step; they test every volume that takes part (objects marked for destruction included), which
// costs a few microseconds over a stage's worth of volumes.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/VolumeShape.h"
#include "platform/physics/detail/BroadPhase.h"
#include "platform/physics/detail/ContactList.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Component;
class Rigidbody;
class Transform;

// Whether a ray cast hits trigger volumes.
enum class TriggerQuery { IGNORE, HIT };

class Physics : public EngineSystem {
 public:
  Physics() = default;
  ~Physics() override = default;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The running engine's physics world.
  static Physics& Current();

  FramePhase Phase() const override { return FramePhase::Physics; }
  void RunPhase() override;
  // One step of `dt` seconds (the frame runs it with Time::DeltaTime()).
  void Step(float dt);

  // The first volume of the layers in `layerMask` that a ray from `origin` along `direction`
  // enters within `maxDistance`; on a tie the earlier registered volume. A ray that starts
  // inside a volume does not hit that volume. False, with `hit` cleared, when nothing is hit.
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                      TriggerQuery triggers = TriggerQuery::IGNORE);
  bool CastRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
               TriggerQuery triggers = TriggerQuery::IGNORE) const;

  Vec3 GetGravity() const { return gravity_; }
  void SetGravity(Vec3 gravity) { gravity_ = gravity; }
  // The ground plane that falling bodies land on: a flat floor at a world height, for the
  // whole world, with no underside (see Rigidbody.h).
  bool IsGroundEnabled() const { return groundEnabled_; }
  void SetGroundEnabled(bool enabled) { groundEnabled_ = enabled; }
  float GetGroundHeight() const { return groundHeight_; }
  void SetGroundHeight(float height) { groundHeight_ = height; }
  // A body sliding on the ground loses friction × |gravity| of speed per second.
  float GetGroundFriction() const { return groundFriction_; }
  void SetGroundFriction(float friction) { groundFriction_ = friction; }

  size_t VolumeCount() const { return volumes_.size() - freeVolumeIds_.size(); }
  size_t BodyCount() const { return bodies_.size(); }
  size_t ContactCount() const { return contacts_.Size(); }
  // True while the two volumes touch and have been told so.
  bool AreTouching(const Collider& a, const Collider& b) const;

 private:
  friend class Collider;
  friend class Rigidbody;

  // A registered collider and where the last step placed it.
  struct Volume {
    Ref<Collider> collider;
    // The collider's object's transform, which lives as long as the object: read for every
    // volume at every step.
    const Transform* transform = nullptr;
    VolumeShape shape;
    uint32_t objectSlot = 0;
    bool live = false;
    bool trigger = false;
    // False once its object is going away: it then starts no touches.
    bool inPlay = false;
    // Whether a step has looked at its object's ancestors yet.
    bool playChecked = false;
    // What the shape was placed from: it is placed again only when either changes.
    uint32_t placedWorld = 0;
    uint32_t placedShape = 0;
  };
  // A change a step found, sent once all of them are known.
  struct TouchChange {
    bool begins = false;
    uint64_t key = 0;
    Ref<Collider> first;
    Ref<Collider> second;
  };
  using TriggerHook = void (*)(Component&, Collider&);

  void AddVolume(Collider& collider);
  void RemoveVolume(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);

  void MoveBodies(float dt);
  void PlaceVolumes();
  void PlaceVolume(int32_t id, const Collider& collider);
  // Notes that a volume's overlaps must be asked again at the next step.
  void MarkChanged(int32_t id);
  // Room in the per-volume and per-pair lists for the volumes' capacity.
  void KeepRoomForVolumes();
  void FindOverlaps();
  void GatherChanges();
  void SendEnd(const TouchChange& change);
  void SendBegin(const TouchChange& change);
  // Tells every live component of `self`'s object about `other`, stopping as soon as either
  // collider is gone or `self`'s object is going away.
  static void Tell(const Ref<Collider>& self, const Ref<Collider>& other, TriggerHook hook);

  std::vector<Volume> volumes_;
  std::vector<int32_t> freeVolumeIds_;
  std::vector<Ref<Rigidbody>> bodies_;
  BroadPhase broadPhase_;
  ContactList contacts_;
  // The pairs that overlapped at the last step, sorted by key. A step asks again only about
  // the volumes that changed since (moved, reshaped, switched between trigger and solid, in or
  // out of play, joined or left).
  std::vector<uint64_t> overlaps_;
  std::vector<int32_t> changed_;
  // GameObject::HierarchyVersion() at the last step.
  uint32_t placedHierarchy_ = 0;
  std::vector<uint8_t> changedMark_;
  // Scratch lists of a step, kept so a warm step does not allocate.
  std::vector<uint64_t> fresh_;
  std::vector<uint64_t> merged_;
  std::vector<TouchChange> changes_;
  bool stepping_ = false;

  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool groundEnabled_ = true;
  float groundHeight_ = 0.0f;
  float groundFriction_ = 0.6f;
};

}  // namespace engine
