// The cross-promotion button: list clean-up, the weighted pick and the store link.
#include "publisher/CPButton.h"

#include "game/dev/RunTrace.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"
#include "platform/engine/Engine.h"
#include "platform/render/ui/Button.h"
#include "platform/services/StoreLinks.h"

#include <algorithm>

namespace publisher {

// Cleans and sorts the promotion list once at creation, then picks a clip by weighted chance
// whenever the button is enabled or the application regains focus, and stops it on the opposite
// events. The pick is kept in _mediaIndex, which linkToStore() reads, so a press opens the store
// page of the game last picked. ready_ holds all of this back until the list is known to have an
// entry.
SS_DEFINE_TYPE(CPButton);
SS_BIND_METHOD(CPButton, linkToStore);
SS_BIND_METHOD(CPButton, stopPlayback);

CPButton::CPButton() { receivesFrameUpdates_ = false; }

void CPButton::Fields(engine::FieldVisitor& v) {
  v("_vp", _vp);
  v("_videoList", _videoList);
}

CPVideoList* CPButton::List() const { return _videoList.Get(); }

void CPButton::RemoveIncomplete(std::vector<VideoAndUrl>& list) {
  // Runs from the back so that an erase shifts only entries already checked. The test comes before
  // the decrement, so an empty list never enters the body with a wrapped index.
  for (size_t i = list.size(); i-- > 0;) {
    if (!list[i].androidUrl.empty() && list[i].videoClip.Get()) continue;
    engine::Log::Warning("Removing " + list[i].name + " because it does not contain store url or video");
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// A comparison by the weights' difference rounded up is not a strict weak order (0.4 ties
// 0.8 and 0.8 ties 1.2, but 0.4 does not tie 1.2), which std::sort may not be given. A stable
// sort by weight gives one of the orders that comparison allows, and always the same one.
void CPButton::SortByWeight(std::vector<VideoAndUrl>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const VideoAndUrl& a, const VideoAndUrl& b) { return a.weight > b.weight; });
}

void CPButton::OnCreate() {
  // The default path and the player on this same object are fallbacks; references set by the
  // designer win.
  if (!_videoList.IsSet()) _videoList.SetPath(CPVideoList::PATH);
  if (!_vp.Get()) _vp = GetComponent<engine::VideoPlayer>();
  CPVideoList* videoList = List();
  if (videoList) {
    RemoveIncomplete(videoList->list);
    SortByWeight(videoList->list);
  }
  if (!videoList || videoList->count() == 0) {
    engine::Log::Error("No CP video and url found!");
    engine::Destroy(&gameObject());
    return;
  }
  // Reached only with at least one usable entry. On the early return above it stays false, so the
  // enable and focus handlers pick nothing for an object that is being destroyed.
  ready_ = true;
  if (engine::Button* button = gameObject().GetComponentInChildren<engine::Button>(true)) {
    button->onClick.AddListener([this] { linkToStore(); });
  }
}

void CPButton::OnEnable() {
  if (ready_) shuffleVideo();
}

void CPButton::OnDisable() { stopPlayback(); }

void CPButton::OnApplicationFocus(bool focused) {
  if (!ready_) return;
  if (focused) {
    shuffleVideo();
  } else {
    stopPlayback();
  }
}

// Draws r between 0 and the sum of the weights and walks the list, taking each weight off r until
// r falls inside one. With weights 3 and 1 and r = 3.5, the first entry fails (3.5 >= 3), r
// becomes 0.5, and the second is chosen. If no entry matches, as when all weights are 0,
// _mediaIndex keeps its earlier value.
void CPButton::shuffleVideo() {
  CPVideoList* videoList = List();
  if (!videoList || videoList->count() == 0) return;
  float total = 0.0f;
  for (const VideoAndUrl& entry : videoList->list) total += entry.weight;
  float r = static_cast<float>(engine::Engine::Current().GetRandom().NextDouble()) * total;
  for (int i = 0; i < videoList->count(); ++i) {
    const float weight = (*videoList)[static_cast<size_t>(i)].weight;
    if (r < weight) {
      _mediaIndex = i;
      break;
    }
    r -= weight;
  }
  const VideoAndUrl& chosen = (*videoList)[static_cast<size_t>(_mediaIndex)];
  game::RunTrace::Write("promo", {{"what", "shown"}, {"name", chosen.name}});
  if (engine::VideoPlayer* player = _vp.Get()) {
    player->SetClip(chosen.videoClip.Get());
    player->Play();
  }
}

void CPButton::stopPlayback() {
  if (engine::VideoPlayer* player = _vp.Get()) player->Stop();
}

void CPButton::linkToStore() {
  CPVideoList* videoList = List();
  // The index is checked again because the list may be shorter now than when the pick was made.
  if (!ready_ || !videoList || _mediaIndex >= videoList->count()) return;
  const VideoAndUrl& chosen = (*videoList)[static_cast<size_t>(_mediaIndex)];
  game::RunTrace::Write("promo", {{"what", "link opened"}, {"name", chosen.name}});
  engine::StoreLinks::Open(chosen.url());
}

}  // namespace publisher
