// What there is to draw, for the window's renderer and for game queries: every enabled and
// active renderer, camera, virtual camera and particle system of the running engine, kept in
// lists that the components join when enabled and leave when disabled (so a listed pointer is
// always alive). One per engine, made on first use; it also owns the default material.
#pragma once

#include "platform/core/EngineSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Animation;
class Camera;
class Material;
class ParticleSystem;
class Renderer;
class VirtualCamera;

class RenderWorld : public EngineSystem {
 public:
  RenderWorld();
  ~RenderWorld() override;

  // The running engine's render world.
  static RenderWorld& Current();

  FramePhase Phase() const override { return FramePhase::EndOfFrame; }
  void RunPhase() override {}

  // In no particular order (removal swaps the last entry into the hole).
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }
  // In the order they were enabled.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<VirtualCamera*>& VirtualCameras() const { return virtualCameras_; }

  // The active virtual camera of highest priority; of equal ones the latest activated. None
  // when no virtual camera is active.
  VirtualCamera* LiveVirtualCamera() const;

  // The material of renderers that have none.
  Material& DefaultMaterial();

  // Joining and leaving, called by the components themselves.
  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  void Add(Camera& c);
  void Remove(Camera& c);
  // Returns the activation stamp of the camera (later activations get larger stamps).
  uint64_t Add(VirtualCamera& c);
  void Remove(VirtualCamera& c);

  // Clip players holding their pose back until a frame is drawn. Before it draws, the
  // window's renderer puts the held poses that can show through its camera.
  void Hold(Animation& a);
  void Release(Animation& a);
  void PutHeldPoses();
  void PutHeldPoses(const Camera& camera);

 private:
  std::vector<Renderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Camera*> cameras_;
  std::vector<VirtualCamera*> virtualCameras_;
  std::vector<Animation*> heldPoses_;
  std::unique_ptr<Material> defaultMaterial_;
  uint64_t nextStamp_ = 1;
};

}  // namespace engine
