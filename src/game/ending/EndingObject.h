// The ending stage beyond the far end of the street, which the finish walks the runner across:
// a row of bonus tiles, a round platform where the last goods land, and the score tower, a
// column of tiers each worth `stackUnit` money (tier j stands for j × stackUnit), with a money
// block in front of every tier. The tower, the money blocks and the positions of the tiles and
// the platform are built once by the level tool GenerateStack and stored with the stage; in a
// run the component answers position queries, hands out landing points, sets the best marker
// when it first becomes active, and plays the money payout (EndingObjectPayout.cpp).
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Prefab.h"
#include "platform/motion/CancellationSource.h"
#include "platform/motion/Routine.h"
#include "platform/motion/Tween.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ui/Text.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class EndingObject : public engine::Component {
  SS_OBJECT(EndingObject, engine::Component)

 public:
  static constexpr float OFFSET_Y = -2.0f;
  static constexpr float MODEL_Z = 18.8f;

  // The two tiers of a tower block that carry a grade's title.
  struct TitlePair {
    int Bottom = 0;
    int Top = 1;
    void Fields(engine::FieldVisitor& v);
  };

  EndingObject() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  // The finish's marker points, in the order it walks them: the near edge of the first bonus
  // tile, the far edge of the last, one money block in front of money block 0, and the top of
  // money block 0.
  engine::Vec3 GetEndPos() const;
  engine::Vec3 GetBonusEndPos() const;
  engine::Vec3 GetMoneyPos() const;
  engine::Vec3 GetMoneyFirstPos() const;

  // Where a good handed over at a bonus tile lands: the first point to start with, a later one
  // only if strictly nearer.
  engine::Transform* GetNearestSellStackPosition(engine::Vec3 position) const;
  // A round-platform landing point not handed out before (any one once all have been).
  engine::Transform* GetRandomRoundStack();
  const TitlePair* FindTitlePair(int index) const;
  int GetBestIndex() const { return bestIndex; }

  // The money payout: money blocks grow under the runner tier by tier up to the tier of the
  // run's income, then `onComplete` runs. Returns at once; the climb goes on by itself.
  void PlayMoneyStack(float time, std::function<void()> onComplete);

  // Level tools: builds the tiles' and the platform's positions, the tower and the money blocks;
  // the guides draw the marker points and the landing points.
  void GenerateStack();
  void OnDrawGizmos();

  // Income grade 0 to 5 of a money value, and each grade's title (none for grade 0).
  static int GradeOf(float value);
  static const char* TitleOf(int grade);

  // Designer data.
  engine::Ref<engine::MeshRenderer> stageGroundRender;
  std::vector<engine::Ref<engine::MeshRenderer>> bonusAreas;
  engine::Bounds bonusAreasBounds;
  std::vector<engine::Ref<engine::Transform>> sellStackTransform;
  engine::Ref<engine::MeshRenderer> roundRender;
  std::vector<engine::Ref<engine::Transform>> roundStackPoints;
  int stackUnit = 10;
  int stackMaxValue = 500;
  engine::Asset<engine::Prefab> stackSampleObj;
  engine::Asset<engine::Prefab> stackTitleSampleObj;
  engine::Ref<engine::Transform> stackRoot;
  std::vector<engine::Ref<engine::GameObject>> stackObj;
  std::vector<TitlePair> stackTitlePair;
  std::array<engine::Asset<engine::Material>, 6> stackMaterial;
  engine::Ref<engine::Transform> moneyRoot;
  engine::Asset<engine::Prefab> moneySampleObj;
  std::vector<engine::Ref<engine::GameObject>> moneyObj;
  engine::Vec3 moneySize;
  // The running total shown over the runner while it climbs (a text on a world canvas of the
  // ending stage, hidden until the climb starts); may be unset.
  engine::Ref<engine::Text> stackTotalText;

 protected:
  void OnStart() override;

 private:
  // The climb in progress.
  struct Climb {
    // Cancelled when the current step's block has grown; a new one for each step.
    engine::CancellationSource grown;
    int current = 0;
    float step = 0.0f;
    int stackCount = 1;
    engine::Vec3 previousTop;
    engine::Tween growTween;
  };

  engine::Routine PlayMoneyStackRoutine(float time, std::function<void()> onComplete);
  void FollowClimbTotal(engine::Vec3 runnerFeet);
  void StartStep(Climb& climb, int tier, float duration);
  void FinishClimb(int reachedTier);
  void ShowClimbTotal(int value, engine::Vec3 runnerFeet);
  void FlashTier(int tier);
  void PrepareFlashMaterials();
  void ShowBestMarker();
  static void SetBestMarker(engine::GameObject* tier, bool shown);
  engine::Vec3 RotatedFrom(engine::Vec3 origin, engine::Vec3 offset) const;
  engine::GameObject* Tier(int index) const;
  engine::GameObject* MoneyBlock(int index) const;
  void PlaceAtGroundEnd();
  void DrawPoliceReach() const;
  void PlaceBonusTiles();
  void BuildTower(const engine::Bounds& block);
  void BuildMoneyBlocks(const engine::Bounds& block);

  std::vector<int> roundStackIndex;
  // The round platform's places not taken yet, worked out in storage kept between drops.
  std::vector<int> freeRoundStacks_;
  int bestIndex = 0;
  Climb climb_;
};

}  // namespace game
