// The thief: the one runner of the game. When a stage loads it stands at the start of the
// stage path facing the lobby camera; during the run it advances along the path at the game
// speed (1.5 times while boosted) by placing its path root, the moving parent it hangs under,
// and turns that root (and the live camera) with the path's heading only. Steering sideways
// is a touch-drag component on the runner's object; this component only resets it. Passing
// the end of the path hands over to the finish.
//
// The same component is the hub of everything that touches the runner: contacts, pickups,
// selling and the carried stack add their operations to it.
#pragma once

#include "game/runner/StuffRoot.h"
#include "game/street/StreetSellArea.h"
#include "game/street/StreetSplitArea.h"
#include "game/street/TriggerEvent.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/motion/CancellationSource.h"
#include "platform/motion/EndOfPathInstruction.h"
#include "platform/motion/PathCreator.h"
#include "platform/motion/Routine.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace game {

class StreetHuman;
class StreetItem;
class StreetObject;
class StreetSelectObject;

class PlayerUnit : public engine::Component {
  SS_OBJECT(PlayerUnit, engine::Component)

 public:
  static constexpr float BOOST_FACTOR = 1.5f;

  PlayerUnit() = default;

  void Fields(engine::FieldVisitor& v) override;

  // A new stage: back to the start of `stagePath`, idle, facing the lobby camera, physics off.
  void Init(engine::PathCreator* stagePath);
  // The run starts: "Run", facing along the path, physics on.
  void GameStart();
  // The finish takes over: physics off, a jump in the air ends where it is.
  void GameEnd();
  // The stage is cleaned: every police unit under the police root goes back to the pool.
  void Clear();
  // Plays the "Death" trigger; for scene events.
  void Death();
  // The ledger's side of the carried stack: puts a taken good on the tower (before the ledger
  // appends it) or takes goods off it (before the ledger drops them), and keeps "Hold".
  void AddStuff(Stuff& stuff);
  void RemoveStuff(const std::vector<engine::Ref<Stuff>>& removeList);

  engine::Transform* GetPathRoot() const { return pathRoot.Get(); }
  engine::Transform* GetPoliceRoot() const { return policeRoot.Get(); }
  engine::Collider* GetCollider() const { return col.Get(); }
  engine::Animator* GetAnimator() const { return anim.Get(); }
  StuffRoot* GetStuffRoot() const { return stuffRoot.Get(); }
  StreetSplitArea* GetSplitArea() const { return splitArea.Get(); }
  float GetDistanceTravelled() const { return distanceTravelled; }
  bool IsItemBoost() const { return isItemBoost; }
  bool IsItemMagnet() const { return isItemMagnet; }

  // Designer data.
  engine::Ref<engine::Transform> pathRoot;
  engine::EndOfPathInstruction endOfPathRule = engine::EndOfPathInstruction::STOP;
  engine::LayerMask splitAreaMask;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Collider> col;
  engine::Ref<StuffRoot> stuffRoot;
  engine::Ref<TriggerEvent> magnetTrigger;
  engine::Ref<engine::GameObject> boostTrail;
  engine::Ref<engine::Transform> policeRoot;

  // Kept by code; the pickups, selling and contacts use them.
  engine::Ref<engine::PathCreator> path;
  float distanceTravelled = 0.0f;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  engine::CancellationSource itemMagnetToken;
  bool isItemMagnet = false;
  engine::CancellationSource itemBoostToken;
  bool isItemBoost = false;
  engine::Tween itemJumpTween;
  engine::Ref<StreetSplitArea> splitArea;
  engine::Ref<StreetSellArea> sellArea;
  engine::CancellationSource sellAreaToken;
  engine::Sequence hitEffectSeq;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  // Contacts of the runner's trigger volume (PlayerUnitContacts.cpp).
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Advance(const engine::BezierPath& stagePath);
  void FollowGround();
  void TurnWithPath(const engine::BezierPath& stagePath);
  static engine::Quat HeadingOf(engine::Quat rotation);

  // Contacts, pickups and selling (PlayerUnitContacts.cpp).
  void OnStreetContact(StreetObject& street, engine::GameObject& touched);
  void ContactHuman(StreetHuman& human, engine::GameObject& touched);
  void ContactObstacle(engine::GameObject& touched);
  void KnockDown(engine::GameObject& obstacle);
  void ContactItem(StreetItem& item);
  void ContactSellArea(StreetSellArea& area);
  void ContactSelect(StreetSelectObject& pane);
  void ContactStuff(engine::GameObject& touched);
  void ShowLostValue(const std::vector<engine::Ref<Stuff>>& lost);
  void DropLostStuff(const std::vector<engine::Ref<Stuff>>& lost);
  void PlayHitFlash();
  // The magnet volume's first touches.
  void MagnetSteal(engine::Collider& other);
  void ItemJumpCancel();
  engine::Routine ItemMagnet();
  engine::Routine ItemBoost();
  engine::Routine SellArea();
};

}  // namespace game
