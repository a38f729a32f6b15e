// Short-lived labels on the screen canvas at places that belong to the world: money icons that
// fly from around the runner to the on-screen money counter when money is earned, and price
// labels ("+12$") that pop up where a good was stolen or handed over. Labels come from the object
// pool and go back to it when their animation ends (0.8 s for an icon, 0.5 s for a label);
// nothing cancels them. They are placed once, in screen pixels, and do not follow the world.
// A price label stays inside the screen (with its rise) and below the HUD along the top edge,
// and steps up or down from labels still showing rather than piling on them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vec3.h"

#include <array>

namespace game {

class PlayCanvas : public engine::Component {
  SS_OBJECT(PlayCanvas, engine::Component)

 public:
  static constexpr const char* MONEY_PATH = "Prefabs/UI/Money";
  static constexpr const char* PRICE_PATH = "Prefabs/UI/Price";

  static PlayCanvas* Instance;

  PlayCanvas() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  // One icon per two units of money (at least one, at most 40), flying to the money counter;
  // only a picture of the payment, which is made elsewhere. At most 40 icons fly at once, so a
  // payment close behind another may show fewer (or none).
  void CreateMoney(int value);
  // One label "+{value}$" rising 100 pixels from `worldPos` on the screen.
  void CreateStuffPrice(engine::Vec3 worldPos, float value);
  // One red label "-{value}$" rising the same way: the value of goods lost in a crash.
  void CreateLostPrice(engine::Vec3 worldPos, float value);
  // Where a price label for the screen point `wanted` starts, kept inside the screen and clear
  // of the labels still showing.
  engine::Vec3 PlacePriceLabel(engine::Vec3 wanted);

  // The part of a price label that must stay inside the screen, and the HUD band it keeps under.
  static constexpr float LABEL_HALF_WIDTH = 100.0f;
  static constexpr float LABEL_HALF_HEIGHT = 36.0f;
  static constexpr float HUD_BAND = 200.0f;

  // Designer data: the on-screen money counter; icons land 80 pixels left of it.
  engine::Ref<engine::Transform> moneyTransform;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void CreateMoneyIcon(engine::Vec3 target);
  void ShowPriceLabel(engine::Vec3 worldPos, float value, bool lost);

  // Where the latest price labels started and until when they show.
  struct LabelSpot {
    engine::Vec3 place;
    float until = -1.0f;
  };
  std::array<LabelSpot, 8> labelSpots_{};
  size_t nextLabelSpot_ = 0;
  int iconsInFlight_ = 0;
};

}  // namespace game
