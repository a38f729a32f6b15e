// The ending screen: the run's income stars and the made-up ranking around the player, whose
// saved star score and rank move by a gain drawn from the income grade.
#include "game/dev/RunTrace.h"
#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/CountInto.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/StarPop.h"
#include "platform/core/MathUtil.h"
#include "platform/core/TextFormat.h"
#include "platform/data/Prefab.h"
#include "platform/data/TreeCopy.h"
#include "platform/motion/RoutineWait.h"
#include "platform/motion/Tweens.h"
#include "platform/render/ui/CanvasGroup.h"
#include "platform/render/ui/LayoutRebuilder.h"
#include "platform/time/Random.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace game {

namespace {

// The hundred given names of the made-up neighbours (Mia twice).
constexpr std::string_view kNames =
    "Liam Olivia Noah Emma Oliver Ava Elijah Sophia James Isabella William Mia Benjamin Charlotte "
    "Lucas Amelia Henry Harper Theodore Evelyn Jack Abigail Levi Emily Alexander Ella Jackson "
    "Elizabeth Mateo Camila Daniel Luna Michael Sofia Mason Avery Sebastian Mila Ethan Aria Logan "
    "Scarlett Owen Penelope Samuel Layla Jacob Chloe Asher Victoria Aiden Madison John Eleanor "
    "Joseph Grace Wyatt Nora David Riley Leo Zoey Luke Hannah Julian Hazel Hudson Lily Grayson "
    "Ellie Matthew Violet Ezra Lillian Gabriel Zoe Carter Stella Isaac Aurora Jayden Natalie "
    "Luca Emilia Anthony Everly Dylan Leah Lincoln Aubrey Thomas Willow Maverick Addison Elias "
    "Lucy Josiah Nathan Caleb Mia";

// Per income grade, the ending stars that pop in; all land at local y 163.
constexpr float kEndingStarY = 163.0f;
const std::array<std::vector<StarPlace>, 6> kEndingStarLayout = {{
    {},
    {{0, 0.0f, 0}},
    {{0, -50.0f, 0}, {1, 86.0f, 1}},
    {{0, 0.0f, 0}, {1, -135.0f, 1}, {2, 137.0f, 2}},
    {{0, -182.0f, 0}, {1, -47.0f, 1}, {2, 90.0f, 2}, {3, 225.0f, 3}},
    {{0, -274.0f, 0}, {1, -136.0f, 1}, {2, 0.0f, 2}, {3, 137.0f, 3}, {4, 272.0f, 4}},
}};

// The names one by one, split at build time so an ending draws them without building a list.
constexpr size_t kNameCount = static_cast<size_t>(std::count(kNames.begin(), kNames.end(), ' ')) + 1;
constexpr std::array<std::string_view, kNameCount> SplitNames() {
  std::array<std::string_view, kNameCount> names{};
  std::string_view rest = kNames;
  for (std::string_view& name : names) {
    const size_t space = rest.find(' ');
    name = rest.substr(0, space);
    rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
  }
  return names;
}
constexpr std::array<std::string_view, kNameCount> kNameList = SplitNames();

engine::Text* TextAt(engine::GameObject* row, std::string_view path) {
  engine::GameObject* child = row ? row->FindChild(path) : nullptr;
  return child ? child->GetComponent<engine::Text>() : nullptr;
}

void SetText(engine::GameObject* row, std::string_view path, std::string_view format, int value) {
  if (engine::Text* text = TextAt(row, path)) engine::FormatInto(text->text, format, {value});
}

// The score box grows with its number.
void RebuildScoreBox(engine::GameObject* row) {
  engine::GameObject* box = row ? row->FindChild("Score") : nullptr;
  if (auto* rect = box ? box->GetComponent<engine::RectTransform>() : nullptr) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  }
}

// Rows shown in full around the player (above and below), and how many places a row fades over
// beyond them.
constexpr float kRowsShownAbove = 1.0f;
constexpr float kRowsShownBelow = 2.0f;
constexpr float kRowFade = 0.6f;
// Rows enough for a climb of `climb` places: the three below, the rows passed, and two to stand
// above the player once it has arrived.
int RowsForClimb(int climb) { return climb + 5; }
// The star score (and places) an ending gains: up to ten per income grade, five grades at most.
constexpr int kGainPerGrade = 10;
constexpr int kTopGrade = 5;

}  // namespace

void GameCanvas::ShowEnding() {
  StopEnding();
  endingRoutine_ = EndingRoutine();
}

void GameCanvas::StopEnding() {
  endingRoutine_.Stop();
  rankingClimb_.Kill();
  rankingScoreCount_.Kill();
  rankingRankCount_.Kill();
  incomeCount_.Kill();
}

engine::Routine GameCanvas::EndingRoutine() {
  co_await engine::Delay(ENDING_DELAY);
  if (engine::GameObject* screen = endingScreen.Get()) screen->SetActive(true);
  if (engine::Button* next = endingNextButton.Get()) next->gameObject().SetActive(false);
  RunTrace::Write("screen", {{"screen", "ending"}});
  ShowEndingHeadline();

  const int grade = GameManager::Instance ? GameManager::Instance->GetIncomeGrade() : 0;
  ResetStars(endingStarImage, endingStarImageSeq);
  for (const StarPlace& star : kEndingStarLayout[static_cast<size_t>(engine::Clamp(grade, 0, 5))]) {
    AnimateEndingStar(star.index, star.x, star.order);
  }

  SaveManager* save = SaveManager::Instance;
  if (!save) {
    ShowNextButton();
    co_return;
  }
  const int gain = engine::RoundHalfEven(static_cast<float>(grade * kGainPerGrade) * engine::Random::Range(0.5f, 1.0f));
  const int s0 = save->GetStarScore();
  save->AddStarScore(gain);
  const int s1 = save->GetStarScore();
  const int p = save->GetRanking();
  save->SetRanking(p - gain);
  const int c = save->GetRanking();
  RunTrace::Write("rank", {{"start", p}, {"end", c}, {"gain", gain}, {"score", s1}});
  AddRankingRows(RowsForClimb(p - c));
  PlaceRankingRows();

  engine::GameObject* player = endingRankingPlayer.Get();
  SetText(player, "Score/Value", "{0}", s0);
  RebuildScoreBox(player);
  SetText(player, "Ranking", "#{0}", p);
  if (player) player->transform().SetLocalScale(engine::Vec3::One());
  if (engine::GameObject* root = endingOtherRoot.Get()) root->transform().SetLocalPosition(engine::Vec3::Zero());
  if (engine::GameObject* push = endingOtherPushRoot.Get()) push->transform().SetLocalPosition(engine::Vec3::Zero());

  MakeVirtualRanking(s0, p, endingRows_);
  FillRankingRows();
  FadeRankingRows();
  if (p - c < 1) {
    ShowNextButton();
    co_return;
  }
  ClimbRanking(s0, s1, p, c);
}

// "Stage N Clear!" and the run's income counting up from nothing, in whole dollars cut as the
// tower's climb and the saved best cut it, so the screen and the tower's top agree.
void GameCanvas::ShowEndingHeadline() {
  const GameManager* manager = GameManager::Instance;
  if (engine::Text* title = endingTitleText.Get()) {
    engine::FormatInto(title->text, "Stage {0} Clear!", {manager ? manager->GetCurrentStage() : 1});
  }
  if (engine::Text* income = endingIncomeText.Get()) {
    const int earned = manager ? static_cast<int>(manager->GetStageIncome()) : 0;
    incomeCount_ = CountInto(*income, 0, earned, 0.6f, "+${0}");
  }
}

void GameCanvas::AnimateEndingStar(int index, float x, int appearIndex) {
  const size_t i = static_cast<size_t>(index);
  engine::Image* image = i < endingStarImage.size() ? endingStarImage[i].Get() : nullptr;
  if (!image) return;
  const engine::Vec3 place{x, kEndingStarY, 0.0f};
  const float pause = 0.1f * static_cast<float>(appearIndex);
  engine::Ref<engine::Transform> parent(image->transform().GetParent());
  engine::Sequence seq = PopStar(*image, place, pause);
  seq.InsertCallback(pause + 0.2f, [parent, place] {
    PopStarSparkle(parent.Get(), place);
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX("STAR", 0.5f, 1.0f);
  });
  endingStarImageSeq[i] = seq;
}

// Copies of the scene's last row, made when the canvas starts and kept hidden, enough for the
// largest climb an ending shows, so an ending takes them instead of building rows mid-run.
void GameCanvas::MakeSpareRankingRows() {
  const size_t most = static_cast<size_t>(RowsForClimb(kTopGrade * kGainPerGrade));
  endingRankingOtherList.reserve(most);
  endingRows_.reserve(most);
  if (engine::GameObject* push = endingOtherPushRoot.Get()) push->ReserveChildren(most);
  const engine::GameObject* last = LastRankingRow();
  if (!last) return;
  // The list's last row stays as it is while its spares are made, so it is recorded once.
  const engine::TreeCopy lastRow(*last);
  while (endingRankingOtherList.size() + spareRankingRows_.size() < most) {
    engine::GameObject* copy = CopyRankingRow(lastRow, endingRankingOtherList.size() + spareRankingRows_.size());
    if (!copy) return;
    copy->SetActive(false);
    spareRankingRows_.emplace_back(copy);
  }
}

// A climb of many places needs more rows than the scene holds: spare rows join the list (and
// stay for later endings); new copies are made only once the spares run out.
void GameCanvas::AddRankingRows(int count) {
  while (static_cast<int>(endingRankingOtherList.size()) < count) {
    engine::GameObject* row = TakeSpareRankingRow();
    const engine::GameObject* last = row ? nullptr : LastRankingRow();
    if (last) row = CopyRankingRow(engine::TreeCopy(*last), endingRankingOtherList.size());
    if (!row) return;
    endingRankingOtherList.emplace_back(row);
  }
}

engine::GameObject* GameCanvas::TakeSpareRankingRow() {
  while (!spareRankingRows_.empty()) {
    engine::GameObject* row = spareRankingRows_.front().Get();
    spareRankingRows_.erase(spareRankingRows_.begin());
    if (!row) continue;
    row->SetActive(true);
    return row;
  }
  return nullptr;
}

const engine::GameObject* GameCanvas::LastRankingRow() const {
  return endingRankingOtherList.empty() ? nullptr : endingRankingOtherList.back().Get();
}

// A copy of a recorded row under the rows' root, named for its place in the list.
engine::GameObject* GameCanvas::CopyRankingRow(const engine::TreeCopy& row, size_t place) {
  engine::GameObject* root = endingOtherRoot.Get();
  engine::GameObject* copy = root ? engine::Instantiate(row, &root->transform()) : nullptr;
  if (copy) copy->SetName("Row" + std::to_string(place));
  return copy;
}

// Undoes the last ending's push, then lays the rows out around the player: three below, the
// rest above.
void GameCanvas::PlaceRankingRows() {
  engine::GameObject* root = endingOtherRoot.Get();
  engine::GameObject* push = endingOtherPushRoot.Get();
  if (root && push) {
    engine::Transform& pushed = push->transform();
    while (pushed.GetChildCount() > 0) pushed.GetChild(0)->SetParent(&root->transform(), true);
  }
  if (engine::GameObject* player = endingRankingPlayer.Get()) {
    player->transform().SetLocalPosition(engine::Vec3::Zero());
  }
  for (size_t j = 0; j < endingRankingOtherList.size(); ++j) {
    engine::GameObject* row = endingRankingOtherList[j].Get();
    if (!row) continue;
    const float place = j < 3 ? -RANKING_SPACE * static_cast<float>(j + 1) : RANKING_SPACE * static_cast<float>(j - 2);
    row->transform().SetLocalPosition({0.0f, place, 0.0f});
  }
}

void GameCanvas::MakeVirtualRanking(int star, int ranking, std::vector<VirtualRankingData>& rows) const {
  auto drawName = [] {
    return std::string(kNameList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kNameList.size())))]);
  };
  rows.clear();
  for (int k = 0; k < 3; ++k) rows.push_back({ranking + 1 + k, drawName(), std::max(star - 1 - k, 0), {}});
  const int count = static_cast<int>(endingRankingOtherList.size());
  for (int j = 3; j < count; ++j) rows.push_back({ranking - (j - 2), drawName(), star + j - 2, {}});
}

void GameCanvas::FillRankingRows() {
  for (size_t t = 0; t < endingRows_.size() && t < endingRankingOtherList.size(); ++t) {
    VirtualRankingData& data = endingRows_[t];
    engine::GameObject* row = endingRankingOtherList[t].Get();
    SetText(row, "Score/Value", "{0}", data.Score);
    SetText(row, "Ranking", "#{0}", data.Ranking);
    if (engine::Text* name = TextAt(row, "Name")) name->text = data.Name;
    RebuildScoreBox(row);
    data.Object = engine::Ref<engine::GameObject>(row);
  }
}

// The player's row swells, the list scrolls down past it by the places gained while the
// numbers count, the overtaken rows drop a place, and the next button shows.
void GameCanvas::ClimbRanking(int s0, int s1, int p, int c) {
  engine::GameObject* player = endingRankingPlayer.Get();
  engine::GameObject* root = endingOtherRoot.Get();
  engine::GameObject* push = endingOtherPushRoot.Get();
  if (!player || !root || !push) return;
  engine::Ref<engine::GameObject> playerRef(player);
  if (engine::Text* score = TextAt(player, "Score/Value")) {
    rankingScoreCount_ = CountInto(*score, s0, s1, 1.0f, "{0}").SetDelay(1.0f).OnComplete([playerRef] {
      RebuildScoreBox(playerRef.Get());
    });
  }
  if (engine::Text* rank = TextAt(player, "Ranking"))
    rankingRankCount_ = CountInto(*rank, p, c, 1.0f, "#{0}").SetDelay(1.0f);
  const float climb = RANKING_SPACE * static_cast<float>(p - c);
  rankingClimb_ = engine::Sequence::Create();
  rankingClimb_.AppendInterval(0.5f)
      .Append(engine::Tweens::Scale(player->transform(), 1.2f, 0.5f))
      .Append(engine::Tweens::LocalMove(root->transform(), {0.0f, -climb, 0.0f}, 1.0f).SetEase(engine::Ease::OUT_SINE))
      .AppendCallback([this, p, c] { PushOvertakenRows(p, c); })
      .Append(engine::Tweens::Scale(player->transform(), 1.0f, 0.2f).SetEase(engine::Ease::OUT_BACK))
      .Join(engine::Tweens::LocalMove(push->transform(), {0.0f, -RANKING_SPACE, 0.0f}, 0.3f)
                .SetEase(engine::Ease::OUT_CIRC))
      .AppendCallback([this] { ShowNextButton(); })
      .SetLink(this);
}

void GameCanvas::PushOvertakenRows(int p, int c) {
  engine::GameObject* push = endingOtherPushRoot.Get();
  for (const VirtualRankingData& data : endingRows_) {
    engine::GameObject* row = data.Object.Get();
    if (!row || !push) continue;
    if (data.Ranking >= c) {
      SetText(row, "Ranking", "#{0}", data.Ranking + 1);
      row->transform().SetParent(&push->transform(), true);
    }
    if (data.Ranking > p) {
      engine::Transform& t = row->transform();
      engine::Tweens::LocalMove(t, t.GetLocalPosition() + engine::Vec3{0.0f, RANKING_SPACE, 0.0f}, 0.3f)
          .SetEase(engine::Ease::OUT_CIRC);
    }
  }
}

// Rows fade out beyond the few places shown around the player, so the list reads as a window
// onto the ranking while it scrolls.
void GameCanvas::FadeRankingRows() {
  for (const engine::Ref<engine::GameObject>& ref : endingRankingOtherList) {
    engine::GameObject* row = ref.Get();
    auto* group = row ? row->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) continue;
    const engine::Transform& t = row->transform();
    const float parentY = t.GetParent() ? t.GetParent()->GetLocalPosition().y : 0.0f;
    const float places = (t.GetLocalPosition().y + parentY) / RANKING_SPACE;
    const float beyond = places > 0.0f ? places - kRowsShownAbove : -places - kRowsShownBelow;
    group->alpha = engine::Clamp(1.0f - beyond / kRowFade, 0.0f, 1.0f);
  }
}

void GameCanvas::ShowNextButton() {
  if (engine::Button* next = endingNextButton.Get()) next->gameObject().SetActive(true);
}

}  // namespace game
