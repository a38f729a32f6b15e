// The running engine: the clock, the random generator, the scene and the resource cache, and
// the frame that drives them. One engine is current at a time (the game's, or a test's); game
// code reaches it through the static facades (Time, Random, Resources) and the free functions
// below.
#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Scene.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace engine {

// The resources and the scene files sit above the core (they read objects from files), so the
// engine holds them by pointer and names them only here.
class Resources;
class SceneManager;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; asserts that there is one.
  static Engine& Current();
  static bool HasCurrent();

  Clock& GetClock() { return clock_; }
  RandomGenerator& GetRandom() { return random_; }
  Scene& GetScene() { return *scene_; }
  Resources& GetResources() { return *resources_; }
  SceneManager& GetSceneManager() { return *sceneManager_; }

  // The engine's instance of a system, made on first use.
  template <class T>
  T& System() {
    for (const SystemEntry& entry : systems_) {
      if (entry.type == typeid(T)) return static_cast<T&>(*entry.system);
    }
    auto made = std::make_unique<T>();
    T& system = *made;
    systems_.push_back({typeid(T), std::move(made)});
    return system;
  }

  // One frame that took `realDelta` seconds: clock, input, physics, starts and updates,
  // routines, tweens, after-all-updates, end of frame, and the removal of what was destroyed.
  void Step(float realDelta);

 private:
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  void RunSystems(FramePhase phase);

  Clock clock_;
  RandomGenerator random_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneManager> sceneManager_;
  std::vector<SystemEntry> systems_;
  Engine* previous_ = nullptr;
};

// Removal at the end of the frame, as game code says it.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);

}  // namespace engine
