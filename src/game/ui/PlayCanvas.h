// Short-lived labels on the screen canvas at places that belong to the world: money icons that
// fly from around the runner to the on-screen money counter when money is earned, and price
// labels ("+12$") that pop up where a good was stolen or handed over. Labels come from the object
// pool and go back to it when their animation ends (0.8 s for an icon, 0.5 s for a label);
// nothing cancels them. They are placed once, in screen pixels, and do not follow the world.
#pragma once


#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vec3.h"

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
  // only a picture of the payment, which is made elsewhere.
  void CreateMoney(int value);
  // One label "+{value}$" rising 100 pixels from `worldPos` on the screen.
  void CreateStuffPrice(engine::Vec3 worldPos, float value);

  // Designer data: the on-screen money counter; icons land 80 pixels left of it.
  engine::Ref<engine::Transform> moneyTransform;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void CreateMoneyIcon(engine::Vec3 target);
};

}  // namespace game
