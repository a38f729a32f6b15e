// Loading scene files.
#include "platform/data/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/Running.h"
#include "platform/core/Scene.h"
#include "platform/data/AsyncOperation.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateReader.h"

namespace engine {

// Turns build indices into scene paths and swaps the running scene's content for that of a scene
// file. LoadScene does this at once: it reads the file, builds the roots off-scene, and only then
// unloads the old objects and adopts the new ones. LoadSceneAsync instead queues an
// AsyncOperation, which ActivateLoaded polls until it is done. The build order is read on first
// use, and a failed read is not tried again.
const std::vector<std::string>& SceneManager::BuildOrder() {
  if (buildOrderRead_) return buildOrder_;
  buildOrderRead_ = true;
  std::string file = resources_.FileOf("Scenes/BuildOrder", ".json");
  std::optional<nlohmann::json> data = ReadJsonFile(file);
  if (!data) return buildOrder_;
  // For a value that is not an object, end() stands for "not found", so one test below covers both
  // cases.
  auto scenes = data->is_object() ? data->find("scenes") : data->end();
  if (scenes == data->end() || !scenes->is_array()) {
    Log::Error("[Data] " + file + ": expected {\"scenes\": [scene paths]}");
    return buildOrder_;
  }
  for (const auto& scene : *scenes) {
    // Entries that are not text are left out and do not keep their place: in ["A", 5, "B"], "B"
    // gets index 1.
    if (scene.is_string()) buildOrder_.push_back(scene.get<std::string>());
  }
  return buildOrder_;
}

bool SceneManager::LoadScene(int buildIndex) {
  const auto& order = BuildOrder();
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= order.size()) {
    Log::Error("[Data] there is no scene at build index " + std::to_string(buildIndex));
    return false;
  }
  return LoadScene(order[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::LoadScene(const std::string& path) {
  std::string file = resources_.FileOf(path, ".json");
  std::optional<JsonDocument> data = ReadJsonDocument(file);
  return data && LoadSceneFrom(path, file, data->Root());
}

bool SceneManager::LoadSceneFrom(const std::string& path, const std::string& file, JsonView data) {
  std::optional<JsonView> objects = data.Find("objects");
  if (!objects) {
    Log::Error("[Data] " + file + ": a scene file is {\"objects\": [...]}");
    return false;
  }
  // The roots are complete before the old scene is touched, so no objects are lost when the data
  // has no "objects" member.
  std::vector<std::unique_ptr<GameObject>> roots = TemplateReader(file).BuildRoots(*objects);
  scene_.UnloadNonSurviving();
  // Set before the roots are adopted, so code that runs during adoption already sees the new
  // scene's path.
  active_ = path;
  scene_.AdoptRoots(std::move(roots));
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const auto& order = BuildOrder();
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= order.size()) {
    Log::Error("[Data] there is no scene at build index " + std::to_string(buildIndex));
    return nullptr;
  }
  const std::string& path = order[static_cast<size_t>(buildIndex)];
  auto operation = std::make_shared<AsyncOperation>(path, resources_.FileOf(path, ".json"));
  // The queue shares ownership, so the load goes on even if the caller drops the returned pointer.
  loading_.push_back(operation);
  return operation;
}

void SceneManager::ActivateLoaded() {
  // Activating a scene may start another load; those wait for the next frame.
  std::vector<std::shared_ptr<AsyncOperation>> now = loading_;
  for (const auto& operation : now) {
    // Removed by value, not by position, since Poll may have added to the queue. An operation that
    // is not done stays for the next call.
    if (operation->Poll()) std::erase(loading_, operation);
  }
}

SceneManager& SceneManager::Current() { return Running<SceneManager>::Get(); }

}  // namespace engine
