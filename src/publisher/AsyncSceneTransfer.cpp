// The background scene load with held activation.
#include "publisher/AsyncSceneTransfer.h"

#include "game/dev/RunTrace.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/SceneManager.h"

namespace publisher {

// Checks the designer's scene index against the build order, starts the background load and holds
// its activation at once. Transfer() then releases the scene through the shared asyncOp, which
// stays null when the index or the load was refused.
SS_DEFINE_TYPE(AsyncSceneTransfer);
SS_BIND_METHOD(AsyncSceneTransfer, Transfer);

AsyncSceneTransfer::AsyncSceneTransfer() { receivesFrameUpdates_ = false; }

void AsyncSceneTransfer::Fields(engine::FieldVisitor& v) { v("sceneIndex", sceneIndex); }

void AsyncSceneTransfer::OnStart() {
  engine::SceneManager& scenes = engine::SceneManager::Current();
  const int count = static_cast<int>(scenes.BuildOrder().size());
  // Valid indices run from 0 to count - 1: with 3 scenes, 2 passes and 3 is refused. An empty
  // build order refuses every index.
  if (sceneIndex < 0 || sceneIndex > count - 1) {
    engine::Log::Exception("Invalid scene is selected!");
    return;
  }
  asyncOp = scenes.LoadSceneAsync(sceneIndex);
  if (!asyncOp) {
    engine::Log::Warning(engine::Format("Failed to find scene index {0}", sceneIndex));
    return;
  }
  asyncOp->allowSceneActivation = false;
  game::RunTrace::Write("splash", {{"what", "load started"}, {"scene", asyncOp->ScenePath()}});
}

void AsyncSceneTransfer::Transfer() {
  if (asyncOp) asyncOp->allowSceneActivation = true;
}

}  // namespace publisher
