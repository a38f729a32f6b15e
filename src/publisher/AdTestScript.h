// The testers' ad panel: buttons that show each ad format and send stage events by hand. The
// panel's own screen opens and closes with a development key (T), so it never shows in play.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace publisher {

class AdTestScript : public engine::Component {
  SS_OBJECT(AdTestScript, engine::Component)

 public:
  void Fields(engine::FieldVisitor& v) override;

  void OnClickIS();
  void OnClickRV();
  void OnClickBanner();
  void TryStage(int stageNum);
  void ClearStage(int stageNum);
  // The panel's stage buttons: the current stage.
  void TryCurrentStage();
  void ClearCurrentStage();

  // Designer data: the panel shown and hidden by the key.
  engine::Ref<engine::GameObject> panel;

 protected:
  void OnUpdate() override;
};

}  // namespace publisher
