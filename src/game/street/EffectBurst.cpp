// Pooled bursts.
#include "game/street/EffectBurst.h"

#include "game/services/ObjectPool.h"
#include "platform/render/ParticleSystem.h"

namespace game {

// Borrows a copy from the pool and at once books its return after the particle system's duration,
// so the caller has nothing to hand back; without a particle system the delay is 0.
engine::GameObject* EffectBurst::Play(std::string_view path, engine::Transform* parent) {
  ObjectPool* pool = ObjectPool::Instance;
  if (!pool) return nullptr;
  engine::GameObject* burst = pool->GetPool(path, parent ? parent : pool->GetPoolTempRoot());
  if (!burst) return nullptr;
  const engine::ParticleSystem* particles = burst->GetComponentInChildren<engine::ParticleSystem>();
  pool->AddPool(burst, particles ? particles->GetDuration() : 0.0f);
  return burst;
}

}  // namespace game
