// Scene files and the build order. A scene file ("Scenes/Game" is assets/Scenes/Game.json) is
// {"objects": [root objects]}; references between its roots are paths that start with a root's
// name. The build order, assets/Scenes/BuildOrder.json {"scenes": [...]}, lists the scenes so
// that they can be loaded by index.
#pragma once

#include "platform/data/JsonView.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation;
class Scene;
class Resources;

class SceneManager {
 public:
  SceneManager(Scene& scene, Resources& resources) : scene_(scene), resources_(resources) {}

  // The scenes in build order (read once); empty (logged) when the list is missing.
  const std::vector<std::string>& BuildOrder();
  // Replaces everything not marked to survive with the scene's objects. False (logged, and
  // nothing unloaded) when the scene cannot be read.
  bool LoadScene(const std::string& path);
  bool LoadScene(int buildIndex);
  // Starts reading the scene at `buildIndex` in the background (see AsyncOperation); none
  // (logged) when the build order has no such scene.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Builds the scene `path` from its parsed file `data` and makes it the active scene.
  bool LoadSceneFrom(const std::string& path, const std::string& file, JsonView data);
  const std::string& ActiveScene() const { return active_; }

  static SceneManager& Current();

  // Activates the background loads that are read and allowed; the engine calls it at the
  // very end of every frame, after the destroyed objects are gone.
  void ActivateLoaded();

 private:
  Scene& scene_;
  Resources& resources_;
  std::vector<std::string> buildOrder_;
  bool buildOrderRead_ = false;
  std::string active_;
  std::vector<std::shared_ptr<AsyncOperation>> loading_;
};

}  // namespace engine
