// A particle effect: a burst and/or a steady stream of small sprites, simulated on the CPU so
// the window's renderer only draws the list. The main module says how long one play lasts
// (the pool returns an effect after `main.duration`), whether it loops, whether it plays when
// its object becomes active, and what it does when it has finished (nothing, switch its object
// off, or destroy it). Particles live in the system's simulation space: the object's own axes
// (LOCAL, they travel with it) or world axes; SimulationToWorld() carries them to world.
// The particle list is reserved to `main.maxParticles`, so advancing never allocates.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Mat4.h"
#include "platform/core/Vec3.h"
#include "platform/data/EnumInfo.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class ParticleStopAction { NONE, DISABLE, DESTROY };
SS_ENUM(ParticleStopAction, NONE, DISABLE, DESTROY);
enum class ParticleSpace { LOCAL, WORLD };
SS_ENUM(ParticleSpace, LOCAL, WORLD);

class ParticleSystem : public Component {
  SS_OBJECT(ParticleSystem, Component)

 public:
  struct MainModule {
    float duration = 1.0f;  // seconds of one play
    bool loop = false;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;  // times 9.81 units/s² downwards
    int maxParticles = 100;
    ParticleSpace simulationSpace = ParticleSpace::LOCAL;
    ParticleStopAction stopAction = ParticleStopAction::NONE;
    void Fields(FieldVisitor& v);
  };
  struct EmissionModule {
    float rateOverTime = 0.0f;  // particles per second while emitting
    int burstCount = 10;        // particles at `burstTime` of each play (each loop)
    float burstTime = 0.0f;
    void Fields(FieldVisitor& v);
  };
  // Particles leave from a sphere of `radius` around the origin, along directions within
  // `angle` degrees of the system's up axis (180: every direction), or exactly at `angle` on
  // its edge (90 on the edge: a ring spreading out flat around the up axis).
  struct ShapeModule {
    float angle = 25.0f;
    float radius = 0.0f;
    bool edge = false;
    void Fields(FieldVisitor& v);
  };
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    Color color;
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  ParticleSystem();

  void Fields(FieldVisitor& v) override;

  // Starts a play from its beginning (particles still alive stay).
  void Play();
  // Stops emitting; the particles alive play out, then the system has stopped.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // True from Play until the play has ended (or Stop was called) and no particle is left.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  // Seconds into the current play (loops start again at 0).
  float GetTime() const { return time_; }
  float GetDuration() const { return main.duration; }

  const std::vector<Particle>& Particles() const { return particles_; }
  size_t ParticleCount() const { return particles_.size(); }
  // Carries particle positions to world axes.
  Mat4 SimulationToWorld() const;

  // Advances by `deltaTime` seconds; the frame loop calls it with the game's frame time.
  void Simulate(float deltaTime);

  // Designer data.
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  int randomSeed = 0;  // 0: a seed of its own per system

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Emit(int count);
  void EmitOne();
  void AdvanceParticles(float dt);
  void Finish();
  float NextRandom();

  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstDone_ = false;
  uint32_t rng_ = 0;
};

}  // namespace engine
