// The banner for progress that cannot be kept.
#include "game/ui/SaveNotice.h"

#include "platform/core/GameObject.h"
#include "platform/data/FieldVisitor.h"
#include "platform/services/KeyValueStore.h"
#include "platform/time/Time.h"

namespace game {

// Asks the key-value store for a notice on each update and shows it in the label until a real-time
// deadline passes.
SS_DEFINE_TYPE(SaveNotice);

void SaveNotice::Fields(engine::FieldVisitor& v) {
  v("label", label);
  v("shownSeconds", shownSeconds);
}

void SaveNotice::OnStart() {
  if (engine::Text* text = label.Get()) text->gameObject().SetActive(false);
}

void SaveNotice::OnUpdate() {
  engine::Text* text = label.Get();
  // Returns before TakeNotice, so without a label no notice is taken from the store.
  if (!text) return;
  float now = engine::Time::RealTime();
  std::string notice = engine::KeyValueStore::Current().TakeNotice();
  if (!notice.empty()) {
    text->text = "Progress is not being saved: " + notice;
    text->gameObject().SetActive(true);
    // A further notice replaces the text and restarts the time: with 6 s, one at 10 s and another
    // at 14 s stay until 20 s.
    hideAt_ = now + shownSeconds;
  } else if (hideAt_ >= 0.0f && now >= hideAt_) {
    text->gameObject().SetActive(false);
    hideAt_ = -1.0f;
  }
}

}  // namespace game
