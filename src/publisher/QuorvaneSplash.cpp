// The splash's hand-over to the game scene.
#include "publisher/QuorvaneSplash.h"

#include "game/dev/RunTrace.h"
#include "platform/data/FieldVisitor.h"
#include "platform/engine/Engine.h"

namespace publisher {

// Marks the scene transfer's object as surviving when the splash is created, then acts on two
// calls in order: OnFadeComplete() releases the held game scene, and DestroyCanvas() destroys the
// object marked earlier. Until then OnUpdate() polls the load to trace its activation.
SS_DEFINE_TYPE(QuorvaneSplash);
SS_BIND_METHOD(QuorvaneSplash, OnFadeComplete);
SS_BIND_METHOD(QuorvaneSplash, DestroyCanvas);

void QuorvaneSplash::Fields(engine::FieldVisitor& v) {
  v("_sceneTransfer", _sceneTransfer);
  v("_canvasGroup", _canvasGroup);
  v("_fadeAnimator", _fadeAnimator);
  v("_logoImage", _logoImage);
}

void QuorvaneSplash::OnCreate() {
  if (AsyncSceneTransfer* transfer = _sceneTransfer.Get()) {
    // Must be done before Transfer() runs, since the game scene's activation would otherwise take
    // this object away in mid-fade.
    engine::Engine::Current().GetScene().MarkSurvive(&transfer->gameObject());
  }
}

void QuorvaneSplash::OnFadeComplete() {
  if (AsyncSceneTransfer* transfer = _sceneTransfer.Get()) transfer->Transfer();
}

void QuorvaneSplash::DestroyCanvas() {
  if (AsyncSceneTransfer* transfer = _sceneTransfer.Get()) engine::Destroy(&transfer->gameObject());
  game::RunTrace::Write("splash", {{"what", "removed"}});
}

// Watches for the moment the game scene has become active, for the trace.
void QuorvaneSplash::OnUpdate() {
  AsyncSceneTransfer* transfer = _sceneTransfer.Get();
  // asyncOp may still be null here, before the transfer has started its load or after it refused
  // one. activationSeen_ limits the trace to one entry.
  if (activationSeen_ || !transfer || !transfer->asyncOp || !transfer->asyncOp->IsDone()) return;
  activationSeen_ = true;
  game::RunTrace::Write("splash", {{"what", "activated"}, {"scene", transfer->asyncOp->ScenePath()}});
}

}  // namespace publisher
