// A small banner at the top of the screen that tells the player, once, when progress cannot
// be kept (a full disk, a store that cannot be opened, another copy of the game on the same
// data folder), rather than leaving it to the log. Shown for a few seconds of real time.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/Text.h"

namespace game {

class SaveNotice : public engine::Component {
  SS_OBJECT(SaveNotice, engine::Component)

 public:
  void Fields(engine::FieldVisitor& v) override;

  // Designer data: the banner's text, on a child hidden while there is nothing to tell.
  engine::Ref<engine::Text> label;
  float shownSeconds = 6.0f;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // Real time at which the banner goes; negative while it is hidden.
  float hideAt_ = -1.0f;
};

}  // namespace game
