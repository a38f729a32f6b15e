// The offline guard: at every stage load, and when its retry button is pressed, it checks the
// connection; without one it freezes the game (time scale 0) behind a blocking screen until a
// retry finds the network again, then gives back the time scale from before.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Canvas.h"

namespace publisher {

class AirplaneManager : public engine::Component {
  SS_OBJECT(AirplaneManager, engine::Component)

 public:
  static AirplaneManager* Instance;

  AirplaneManager();
  void Fields(engine::FieldVisitor& v) override;

  // True while the offline screen is shown.
  bool CheckNetworkReachability();
  bool IsShown() const { return shown_; }

  // Designer data.
  bool testMode = false;
  engine::Ref<engine::Button> retryButton;
  engine::Ref<engine::Canvas> canvas;

  float defaultTimeScale = 1.0f;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Show(bool shown);

  bool shown_ = false;
  bool wired_ = false;
};

}  // namespace publisher
