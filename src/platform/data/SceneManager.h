// Scene files and the build order. A scene file ("Scenes/Game" is assets/Scenes/Game.json) is
// {"objects": [root objects]}; references between its roots are paths that start with a root's
// name. The build order, assets/Scenes/BuildOrder.json {"scenes": [...]}, lists the scenes so
// that they can be loaded by index.
#pragma once

#include <string>
#include <vector>

namespace engine {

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
  const std::string& ActiveScene() const { return active_; }

  static SceneManager& Current();

 private:
  Scene& scene_;
  Resources& resources_;
  std::vector<std::string> buildOrder_;
  bool buildOrderRead_ = false;
  std::string active_;
};

}  // namespace engine
