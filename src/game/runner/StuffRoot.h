// The carried tower of stolen goods on the runner's back. The tower keeps no list of its own:
// its order is the ledger's list of carried goods (GameManager), bottom first, and each good
// knows the good it rests on. The goods are children of this object, which stands at the world
// origin, unturned and unscaled, apart from the runner: their local positions are world
// positions.
//
// A new good flies in an arc onto the top of the tower (0.55 s, turning to its stack rotation
// in 0.75 s). After all frame updates the tower is placed: the bottom good sits on the stack
// base behind the runner; every good above jumps along the running direction onto the good
// below and covers half of the remaining gap per frame in the other axes, so the tower leans
// behind sideways moves and settles again.
#pragma once

#include "game/runner/Stuff.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

#include <vector>

namespace game {

class StuffRoot : public engine::Component {
  SS_OBJECT(StuffRoot, engine::Component)

 public:
  static constexpr float FLIGHT_TIME = 0.55f;
  static constexpr float TURN_TIME = 0.75f;
  static constexpr float FLIGHT_HEIGHT = 12.0f;
  // A bag takes less height on the tower than its bounds.
  static constexpr float BAG_HEIGHT_FACTOR = 0.65f;

  StuffRoot() = default;

  // Starts `stuff`'s flight onto the top of the tower. Called before the ledger appends it.
  void AddStuff(Stuff& stuff);
  // Takes `removeList` off the tower: the goods that stay are chained again in ledger order and
  // the removed ones go under the stage object, where their caller animates them. Called before
  // the ledger drops them from its list.
  void RemoveStuff(const std::vector<engine::Ref<Stuff>>& removeList);

  // The stack base: 3.4 units up and 1 unit behind the runner, in the runner's own axes.
  engine::Vec3 GetStackBase() const;
  // The top of the tower where its goods come to rest (a good still flying counts where it
  // lands); the stack base when nothing is carried.
  engine::Vec3 GetStackTop() const;

  // 3.4 units up and 1 unit behind the runner; fixed, not a designer setting.
  const engine::Vec3 offset{0.0f, 3.4f, -1.0f};

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void MeasureStuff(Stuff& stuff) const;
  void StartFlight(Stuff& stuff);
  // Where `stuff` comes to rest: on the good below, or on the stack base.
  engine::Vec3 RestingPlace(const Stuff& stuff) const;
  void PlaceFlying(Stuff& stuff, engine::Vec3 start, float t) const;
};

}  // namespace game
