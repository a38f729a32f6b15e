// The running engine: the clock, the random generator, the scene and the resource cache, and
// the frame that drives them. One engine is current at a time (the game's, or a test's); game
// code reaches it through the static facades (Time, Random, Resources) and the free functions
// below.
#pragma once

#include <memory>

#include "platform/core/Scene.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace engine {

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
  Resources& GetResources() { return resources_; }
  SceneManager& GetSceneManager() { return *sceneManager_; }

  // One frame that took `realDelta` seconds: clock, starts, updates, after-all-updates, and
  // the removal of what was destroyed. Input, physics, routines and tweens run in their
  // places as the frame order says.
  void Step(float realDelta);

 private:
  Clock clock_;
  RandomGenerator random_;
  Resources resources_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneManager> sceneManager_;
  Engine* previous_ = nullptr;
};

// Removal at the end of the frame, as game code says it.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);

}  // namespace engine
