// The running engine: the clock, the random generator, the scene, the resource cache and the
// systems, and the frame that drives them. It is the composition root: it makes its parts and
// makes them the running ones (Running<T>), so the folders below it reach them through their
// own accessors (Time, Random, Scene::Current(), Resources::Current(), Systems::Current()) and
// never include this header. One engine is current at a time (the game's, or a test's).
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/Systems.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

#include <memory>

namespace engine {

// Held by pointer so that this header, which much of the game includes, does not bring in
// the data headers with them.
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
    return systems_.Get<T>();
  }

  // For the process's own engine, which ends just before the process: the asset cache is not
  // freed (it is only memory, and inert: templates, meshes, materials), which was half the
  // time the process took to end. The scene still ends in full, every destruction hook run.
  void LeaveAssetsAtExit() { leaveAssetsAtExit_ = true; }

  // One frame that took `realDelta` seconds: clock, input, physics, starts and updates,
  // routines, tweens, after-all-updates, end of frame, and the removal of what was destroyed.
  void Step(float realDelta);

 private:
  // Makes `engine`'s parts the running ones (none: no engine runs).
  static void MakeRunning(Engine* engine);

  Clock clock_;
  RandomGenerator random_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneManager> sceneManager_;
  Systems systems_;
  Engine* previous_ = nullptr;
  bool leaveAssetsAtExit_ = false;
};

}  // namespace engine
