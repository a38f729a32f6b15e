// Recycles short-lived objects made from templates (police units, effects, money icons, price
// labels, star sparkles). One queue of idle copies per resource path; a copy is handed out
// active under the caller's parent with the template's local placement, and comes back at once
// or after a delay. Objects handed out under the temporary root are swept back in one call
// when a stage is cleaned. The pool survives scene loads.
#pragma once

#include "game/services/IObjectPoolClean.h"
#include "game/services/RefRing.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/data/Prefab.h"
#include "platform/motion/Routine.h"
#include "platform/render/ParticleSystem.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ObjectPool : public engine::Component {
  SS_OBJECT(ObjectPool, engine::Component)

 public:
  // One pool filled at start-up.
  struct PoolData {
    bool Ignore = false;
    std::string Path;
    // Copies made at start: as many as can be out at once, so handing out never builds one.
    int Count = 30;
    void Fields(engine::FieldVisitor& v);
  };

  static ObjectPool* Instance;

  ObjectPool();

  void Fields(engine::FieldVisitor& v) override;

  // An active copy of the template at `path` under `parent` (none: the scene root), placed as
  // the template places its root.
  engine::GameObject* GetPool(std::string_view path, engine::Transform* parent = nullptr);
  // Returns `obj` to its pool now, or after `time` seconds of game time; gives the delayed
  // return's routine (none for a return now). A copy without a pool tag is destroyed.
  engine::Routine AddPool(engine::GameObject* obj, float time = 0.0f);
  engine::Transform* GetPoolTempRoot() const;
  // Sends every object under the temporary root back to its pool (or lets it clean itself).
  void CleanTempRoot();
  // Idle copies waiting for `path`.
  size_t IdleCount(std::string_view path) const;

  // Designer data.
  std::vector<PoolData> createPools;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  // A loaded template and the placement of its root.
  struct Template {
    engine::Ref<engine::Prefab> prefab;
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale = engine::Vec3::One();
  };

  void CreatePool(const std::string& path, int count);
  static void ReadMeshes(engine::GameObject& copy);
  const Template& Load(std::string_view path);
  engine::GameObject* MakeCopy(std::string_view path, const Template& source, engine::Transform* parent);
  void Return(engine::GameObject* obj);
  void Reuse(engine::GameObject& obj, const Template& source, engine::Transform* parent);
  engine::Routine DelayedReturn(engine::Ref<engine::GameObject> obj, float time);
  // The first component in `obj` or below it that cleans itself up, or none.
  IObjectPoolClean* FindCleaner(engine::GameObject& obj);
  void ReserveSweeps(const engine::GameObject& copy);
  void ReserveHolder(std::string_view path, size_t count);

  engine::Ref<engine::GameObject> poolTempRoot;
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> poolRoot;
  std::map<std::string, RefRing<engine::GameObject>, std::less<>> poolQueue;
  std::map<std::string, Template, std::less<>> resources;
  // Reused for the particle sweep of a reused copy, so handing out allocates nothing.
  std::vector<engine::ParticleSystem*> particles_;
  // Reused by the sweep's search for components that clean themselves up.
  std::vector<engine::Component*> cleaners_;
};

}  // namespace game
