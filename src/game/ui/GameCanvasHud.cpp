// The run HUD: the crime-star row, the carried-value badge, the switching of the screen groups
// by the state of play, and the death banner.
#include "game/dev/RunTrace.h"
#include "game/flow/GameManager.h"
#include "game/runner/Stuff.h"
#include "game/ui/CountInto.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/StarPop.h"
#include "platform/core/MathUtil.h"
#include "platform/core/TextFormat.h"
#include "platform/motion/Tweens.h"

#include <array>

namespace game {

namespace {

// Per star grade, the stars that pop in: right (index 0) to left (index 4).
const std::array<std::vector<StarPlace>, 6> kGameStarLayout = {{
    {},
    {{2, 0.0f, 0}},
    {{2, 62.0f, 0}, {3, -40.0f, 1}},
    {{2, 14.0f, 0}, {1, 112.0f, 1}, {3, -88.0f, 2}},
    {{0, 173.0f, 0}, {1, 73.0f, 1}, {2, -25.0f, 2}, {3, -128.0f, 3}},
    {{0, 218.0f, 0}, {1, 121.0f, 1}, {2, 23.0f, 2}, {3, -79.0f, 3}, {4, -184.0f, 4}},
}};

// A group that is not set is skipped, so the other groups still switch.
void Show(const engine::Ref<engine::GameObject>& group, bool shown) {
  if (engine::GameObject* g = group.Get()) g->SetActive(shown);
}

}  // namespace

// A grade equal to the one last shown returns early, which keeps an event without a change from
// restarting the pops. OnChangeGameState passes `force` to rebuild the row even so.
void GameCanvas::OnChangeCrimeStar(bool force) {
  const int grade = GameManager::Instance ? GameManager::Instance->GetStarGrade() : 0;
  if (grade == lastStar && !force) return;
  lastStar = grade;
  // Also kills the pops still running; they would go on moving images that the new layout places
  // elsewhere.
  ResetStars(gameStarImage, gameStarImageSeq);
  // No empty pill at no stars.
  if (engine::Transform* back = gameStarImageRoot ? gameStarImageRoot->transform().Find("Back") : nullptr) {
    back->gameObject().SetActive(grade >= 1);
  }
  // Keeps the index within the six layout entries. Any other grade leaves the row hidden.
  if (grade < 1 || grade > 5) return;
  for (const StarPlace& star : kGameStarLayout[static_cast<size_t>(grade)]) {
    AnimateGameStar(star.index, star.x, star.order);
  }
}

// Raises each star a little above the one before it in index and delays it by its turn. Star 3 of
// grade 3 has x -88 and order 2, so it lands at (-88, 28) after a wait of 0.2 s.
void GameCanvas::AnimateGameStar(int index, float x, int appearIndex) {
  const size_t i = static_cast<size_t>(index);
  engine::Image* image = i < gameStarImage.size() ? gameStarImage[i].Get() : nullptr;
  if (!image) return;
  const engine::Vec3 place{x, 22.0f + 2.0f * static_cast<float>(index), 0.0f};
  const float pause = 0.1f * static_cast<float>(appearIndex);
  // Held as a Ref because the callback runs after the pause and has to look the transform up again
  // then.
  engine::Ref<engine::Transform> root(gameStarImageRoot ? &gameStarImageRoot->transform() : nullptr);
  engine::Sequence seq = PopStar(*image, place, pause);
  // Inserted at the end of the pause, so the sparkle starts as the star shows.
  seq.InsertCallback(pause, [root, place] { PopStarSparkle(root.Get(), place); });
  // Stored under the image's own index, where ResetStars looks for the pop to kill.
  gameStarImageSeq[i] = seq;
}

// Adds up the whole list afresh on every call. Each price is rounded before it is added, so two
// goods at 10.4 make 20, not 21.
void GameCanvas::OnChangeStuff(bool anim) {
  // An earlier count still running would write over the new text.
  valueTween.Kill();
  const float from = lastValue;
  float total = 0.0f;
  if (const GameManager* manager = GameManager::Instance) {
    for (const engine::Ref<Stuff>& stuff : manager->GetStuffList()) {
      if (const Stuff* s = stuff.Get()) total += engine::RoundHalfEvenF(s->GetStagePrice());
    }
  }
  // Holds the total aimed at, not the number on show. A count from 100 to 150 that is cut short by
  // a total of 180 goes on from 150.
  lastValue = total;
  engine::Text* badge = gameValueText.Get();
  if (!badge) return;
  if (!anim) {
    engine::FormatInto(badge->text, "$ {0:F0}", {total});
    return;
  }
  valueTween = CountInto(*badge, from, total, 0.3f, "$ {0:F0}");
}

// Without a manager the canvas shows the lobby.
void GameCanvas::OnChangeGameState() {
  const GameState state = GameManager::Instance ? GameManager::Instance->GetState() : GameState::LOBBY;
  switch (state) {
    case GameState::LOBBY:
      StopEnding();
      Show(moneyScreen, true);
      Show(lobbyScreen, true);
      Show(gameScreen, false);
      Show(wastedScreen, false);
      Show(gameValueObject, false);
      Show(endingScreen, false);
      UpdateLobby();
      RunTrace::Write("screen", {{"screen", "lobby"}});
      break;
    case GameState::GAME:
      Show(lobbyScreen, false);
      Show(gameScreen, true);
      Show(moneyScreen, true);
      Show(gameValueObject, true);
      // Forced, since the grade may equal the last one shown and the row would then stay as it
      // was.
      OnChangeCrimeStar(true);
      OnChangeStuff(false);
      RunTrace::Write("screen", {{"screen", "game"}});
      break;
    case GameState::ENDING:
      // The ending and death cases leave moneyScreen as it is; within this switch only the lobby
      // case hides wastedScreen and endingScreen.
      Show(gameScreen, false);
      Show(gameValueObject, false);
      RunTrace::Write("screen", {{"screen", "none"}});
      break;
    case GameState::DEATH:
      Show(gameScreen, false);
      Show(gameValueObject, false);
      ShowWasted();
      RunTrace::Write("screen", {{"screen", "wasted"}});
      break;
  }
}

void GameCanvas::ShowWasted() {
  Show(wastedScreen, true);
  engine::Image* banner = wastedImage.Get();
  if (!banner) return;
  engine::Transform& t = banner->transform();
  // Set to nothing first, so the tween grows the banner from zero; OUT_BACK carries it slightly
  // past full size before it settles.
  t.SetLocalScale(engine::Vec3::Zero());
  engine::Tweens::Scale(t, engine::Vec3::One(), 0.5f).SetEase(engine::Ease::OUT_BACK);
}

}  // namespace game
