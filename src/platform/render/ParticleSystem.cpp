// CPU particles: emission, motion, and the end of a play.
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/RenderWorld.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Runs one particle effect from Play to its stop action. Each frame Simulate moves the living
// particles, then advances the play's clock and emits the burst and the steady stream that fall
// due. Emission ends with the duration or with Stop, but the play lasts until the final particle
// is gone, and Finish then applies the stop action. The list's capacity is set in OnCreate and
// Play, and Emit keeps within it.
SS_DEFINE_TYPE(ParticleSystem);

namespace {
constexpr float kGravity = 9.81f;
// Systems without a seed of their own get consecutive ones, so runs repeat exactly.
uint32_t nextSeed = 0x9E3779B9u;
}  // namespace

void ParticleSystem::MainModule::Fields(FieldVisitor& v) {
  v("duration", duration);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
  v("startDelay", startDelay);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("startColor", startColor);
  v("gravityModifier", gravityModifier);
  v("maxParticles", maxParticles);
  v("simulationSpace", simulationSpace);
  v("stopAction", stopAction);
}

void ParticleSystem::EmissionModule::Fields(FieldVisitor& v) {
  v("rateOverTime", rateOverTime);
  v("burstCount", burstCount);
  v("burstTime", burstTime);
}

void ParticleSystem::ShapeModule::Fields(FieldVisitor& v) {
  v("angle", angle);
  v("radius", radius);
  v("edge", edge);
}

ParticleSystem::ParticleSystem() = default;

void ParticleSystem::Fields(FieldVisitor& v) {
  v("main", main);
  v("emission", emission);
  v("shape", shape);
  v("randomSeed", randomSeed);
}

void ParticleSystem::OnCreate() {
  rng_ = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : (nextSeed += 0x6D2B79F5u);
  // A xorshift generator started at zero would yield zero for ever.
  if (rng_ == 0) rng_ = 1;
  particles_.reserve(static_cast<size_t>(std::max(main.maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
  RenderWorld::Current().Add(*this);
  if (main.playOnAwake) Play();
}

// Drops the particles without going through Finish, so switching the component off does not
// trigger the stop action.
void ParticleSystem::OnDisable() {
  RenderWorld::Current().Remove(*this);
  particles_.clear();
  playing_ = emitting_ = false;
}

void ParticleSystem::OnUpdate() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
  // A larger limit set by code since creation: reserve now, not while advancing.
  particles_.reserve(static_cast<size_t>(std::max(main.maxParticles, 0)));
  // The delay is counted as negative time: with a delay of 0.5 the clock starts at -0.5, and
  // Simulate emits nothing until it reaches 0.
  time_ = -main.startDelay;
  emitCarry_ = 0.0f;
  burstDone_ = false;
  playing_ = emitting_ = true;
}

void ParticleSystem::Stop() {
  if (!playing_) return;
  emitting_ = false;
  if (particles_.empty()) Finish();
}

// While still emitting, the play simply goes on with an empty list; after Stop, nothing is left to
// wait for and it ends here.
void ParticleSystem::Clear() {
  particles_.clear();
  if (playing_ && !emitting_) Finish();
}

Mat4 ParticleSystem::SimulationToWorld() const {
  return main.simulationSpace == ParticleSpace::WORLD ? Mat4::Identity() : transform().LocalToWorld();
}

void ParticleSystem::Simulate(float deltaTime) {
  if (!playing_ || deltaTime <= 0.0f) return;
  // Runs before emission, so new particles are not aged or moved in the step that creates them.
  AdvanceParticles(deltaTime);
  if (emitting_) {
    float before = time_;
    time_ += deltaTime;
    if (time_ >= 0.0f) {
      if (!burstDone_ && time_ >= emission.burstTime) {
        burstDone_ = true;
        Emit(emission.burstCount);
      }
      if (emission.rateOverTime > 0.0f) {
        // Only the part of the step between 0 and the duration counts. The fraction of a particle
        // left over is carried on: at 10 per second, a step of 0.25 s gives 2.5, so 2 leave now
        // and 0.5 waits for the next step.
        float active = std::min(time_, main.duration) - std::max(before, 0.0f);
        emitCarry_ += emission.rateOverTime * std::max(active, 0.0f);
        int count = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(count);
        Emit(count);
      }
      if (time_ >= main.duration) {
        // A looping system with no duration ends like a single play, since fmod by zero would make
        // the clock NaN.
        if (main.loop && main.duration > 0.0f) {
          time_ = std::fmod(time_, main.duration);
          burstDone_ = false;
        } else {
          emitting_ = false;
        }
      }
    }
  }
  if (!emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::AdvanceParticles(float dt) {
  Vec3 down = Vec3::Down() * (kGravity * main.gravityModifier * dt);
  // Gravity points down in the world, so for local particles it is turned into the object's axes.
  if (main.simulationSpace == ParticleSpace::LOCAL && main.gravityModifier != 0.0f) {
    down = transform().InverseTransformDirection(down);
  }
  // Walking backwards makes removal by swapping cheap and correct: the particle moved in from the
  // end has already been advanced this step. The list's order is not kept.
  for (size_t i = particles_.size(); i-- > 0;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += down;
    p.position += p.velocity * dt;
  }
}

void ParticleSystem::Emit(int count) {
  // Capped by the capacity too, so push_back cannot reallocate; a limit raised above it during a
  // play takes effect at the next Play.
  size_t limit = std::min(static_cast<size_t>(std::max(main.maxParticles, 0)), particles_.capacity());
  size_t room = limit > particles_.size() ? limit - particles_.size() : 0;
  size_t n = std::min(static_cast<size_t>(std::max(count, 0)), room);
  for (size_t i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // A direction inside the cone around up, spread evenly over the cone's cap.
  float cosMax = std::cos(Clamp(shape.angle, 0.0f, 180.0f) * kDeg2Rad);
  // Even steps in the cosine cover equal areas of the sphere. At angle 90 the cosine runs from 0
  // to 1, so a draw of 0.5 gives 60 degrees from the axis.
  float cosTheta = shape.edge ? cosMax : LerpUnclamped(cosMax, 1.0f, NextRandom());
  float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  float phi = 2.0f * kPi * NextRandom();
  Vec3 direction{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
  Particle p;
  p.position = direction * (shape.radius * NextRandom());
  p.velocity = direction * main.startSpeed;
  if (main.simulationSpace == ParticleSpace::WORLD) {
    p.position = transform().TransformPoint(p.position);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  p.color = main.startColor;
  p.size = main.startSize;
  p.lifetime = main.startLifetime;
  particles_.push_back(p);
}

void ParticleSystem::Finish() {
  // Cleared before the action, so whatever it triggers already sees the system as stopped.
  playing_ = emitting_ = false;
  switch (main.stopAction) {
    case ParticleStopAction::NONE: break;
    case ParticleStopAction::DISABLE: gameObject().SetActive(false); break;
    case ParticleStopAction::DESTROY: Destroy(&gameObject()); break;
  }
}

float ParticleSystem::NextRandom() {
  // xorshift32: cheap, and separate from the game's generator so effects never change play.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
