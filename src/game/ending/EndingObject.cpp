// The ending stage: its marker points, landing points, best marker, guides and the level tool
// that builds the tower. The payout itself is in EndingObjectPayout.cpp.
#include "game/ending/EndingObject.h"

#include "game/police/StageSetting.h"
#include "game/services/SaveManager.h"
#include "game/services/Util.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/render/Guides.h"
#include "platform/render/ui/Text.h"
#include "platform/time/Random.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace game {

// Turns the references stored with the stage into positions, landing points and flash-ready
// materials, and builds those references in the level tool. One tier index addresses a tier, its
// money block and its title pair, so the build steps must append in tier order. GenerateStack
// places the tiles first, then the tower that is measured from them, then the money blocks that
// follow the tower's tiers. OnStart resets the landing points and reads the best score, which the
// payout later compares with the tier it reaches.
SS_DEFINE_TYPE(EndingObject);
SS_BIND_METHOD(EndingObject, GenerateStack);
SS_BIND_METHOD(EndingObject, OnDrawGizmos);

namespace {

// From a tile's centre to its near or far edge, 9.4 along the stage's z axis.
constexpr float kHalfModel = EndingObject::MODEL_Z * 0.5f;
constexpr float kMarkerHeight = 2.0f;
// Money values where the income grades begin (the run's income grade thresholds).
constexpr float kGradeFrom[] = {20.0f, 100.0f, 200.0f, 300.0f, 400.0f};
// One entry more than kGradeFrom, because grade 0 lies below the first threshold. Another
// threshold would also need a title here, a higher clamp in TitleOf and a larger stackMaterial.
constexpr const char* kTitles[] = {"", "Petty\nThief", "Stealer", "Boss", "Godfather", "Grand\nThief"};

// Null passes through, so callers can hand in MoneyBlock's result untested.
engine::MeshRenderer* RendererOf(engine::GameObject* object) {
  return object ? object->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
}

// Level tools only: a linked copy of the template at `path` under `parent`, which the stage
// keeps as a link to that template.
engine::GameObject* PlaceLinked(const std::string& path, engine::Transform* parent) {
  // The null outside the editor makes both build loops stop.
  if (!Util::IsEditing()) return nullptr;
  engine::Prefab link(nlohmann::json{{"link", path}}, "GenerateStack", path);
  return link.Instantiate(parent);
}

engine::Text* TextAt(engine::GameObject& object, std::string_view path) {
  engine::Transform* t = object.transform().Find(path);
  return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void EndingObject::TitlePair::Fields(engine::FieldVisitor& v) {
  v("Bottom", Bottom);
  v("Top", Top);
}

void EndingObject::Fields(engine::FieldVisitor& v) {
  v("stageGroundRender", stageGroundRender);
  v("bonusAreas", bonusAreas);
  v("bonusAreasBounds", bonusAreasBounds);
  v("sellStackTransform", sellStackTransform);
  v("roundRender", roundRender);
  v("roundStackPoints", roundStackPoints);
  v("stackUnit", stackUnit);
  v("stackMaxValue", stackMaxValue);
  v("stackSampleObj", stackSampleObj);
  v("stackTitleSampleObj", stackTitleSampleObj);
  v("stackRoot", stackRoot);
  v("stackObj", stackObj);
  v("stackTitlePair", stackTitlePair);
  v("stackMaterial", stackMaterial);
  v("moneyRoot", moneyRoot);
  v("moneySampleObj", moneySampleObj);
  v("moneyObj", moneyObj);
  v("moneySize", moneySize);
  v("stackTotalText", stackTotalText);
}

// Counts the thresholds reached, so a value equal to one belongs to the higher grade: 99 gives 1,
// 100 gives 2, and 400 or more gives 5.
int EndingObject::GradeOf(float value) {
  int grade = 0;
  for (float from : kGradeFrom) grade += value >= from ? 1 : 0;
  return grade;
}

const char* EndingObject::TitleOf(int grade) { return kTitles[std::clamp(grade, 0, 5)]; }

// ---------------------------------------------------------------------------------------------
// Marker points and landing points
// ---------------------------------------------------------------------------------------------

engine::Vec3 EndingObject::RotatedFrom(engine::Vec3 origin, engine::Vec3 offset) const {
  // The offset is in the stage's own axes and is only rotated, so the stage's scale does not
  // stretch it.
  return origin + transform().GetRotation() * offset;
}

engine::Vec3 EndingObject::GetEndPos() const {
  const engine::MeshRenderer* first = bonusAreas.empty() ? nullptr : bonusAreas.front().Get();
  engine::Vec3 at = first ? first->transform().GetPosition() : transform().GetPosition();
  return RotatedFrom(at, {0.0f, kMarkerHeight, -kHalfModel});
}

// For n tiles laid by PlaceBonusTiles with the stage at the origin, this is z = 18.8 × n: the
// fifth tile's centre is at 84.6, and half a tile more gives 94.
engine::Vec3 EndingObject::GetBonusEndPos() const {
  const engine::MeshRenderer* last = bonusAreas.empty() ? nullptr : bonusAreas.back().Get();
  engine::Vec3 at = last ? last->transform().GetPosition() : transform().GetPosition();
  return RotatedFrom(at, {0.0f, kMarkerHeight, kHalfModel});
}

// Measured from the block's own position, while GetMoneyFirstPos starts from the centre of its
// mesh's bounds.
engine::Vec3 EndingObject::GetMoneyPos() const {
  const engine::GameObject* first = MoneyBlock(0);
  engine::Vec3 at = first ? first->transform().GetPosition() : transform().GetPosition();
  return RotatedFrom(at, {0.0f, kMarkerHeight, -moneySize.z});
}

engine::Vec3 EndingObject::GetMoneyFirstPos() const {
  const engine::MeshRenderer* render = RendererOf(MoneyBlock(0));
  engine::Vec3 centre = render ? render->GetBounds().center : transform().GetPosition();
  // Half a block above the centre is the top face. The climb starts here and works out each later
  // top in the same way.
  return centre + engine::Vec3{0.0f, moneySize.y * 0.5f, 0.0f};
}

engine::Transform* EndingObject::GetNearestSellStackPosition(engine::Vec3 position) const {
  engine::Transform* nearest = nullptr;
  // Infinity lets the first set point win at whatever finite distance; with no point set the
  // result stays null.
  float best = std::numeric_limits<float>::infinity();
  for (const auto& ref : sellStackTransform) {
    engine::Transform* point = ref.Get();
    if (!point) continue;
    float d = engine::Distance(point->GetPosition(), position);
    if (d < best) {
      best = d;
      nearest = point;
    }
  }
  return nearest;
}

// Draws among the indices not yet in roundStackIndex: with three points, three calls give three
// different ones and the fourth may repeat. An index counts as used even if its reference is unset
// and null is returned.
engine::Transform* EndingObject::GetRandomRoundStack() {
  if (roundStackPoints.empty()) return nullptr;
  std::vector<int>& left = freeRoundStacks_;
  left.clear();
  for (int i = 0; i < static_cast<int>(roundStackPoints.size()); ++i) {
    if (std::find(roundStackIndex.begin(), roundStackIndex.end(), i) == roundStackIndex.end()) left.push_back(i);
  }
  if (left.empty()) {
    // Nothing is recorded for a repeat, so roundStackIndex does not outgrow the storage reserved
    // in OnStart.
    return roundStackPoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(roundStackPoints.size())))]
        .Get();
  }
  int index = left[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())))];
  roundStackIndex.push_back(index);
  return roundStackPoints[static_cast<size_t>(index)].Get();
}

// The result points into stackTitlePair, so it must not be kept across BuildTower, which refills
// that list.
const EndingObject::TitlePair* EndingObject::FindTitlePair(int index) const {
  for (const TitlePair& pair : stackTitlePair) {
    if (pair.Bottom == index || pair.Top == index) return &pair;
  }
  return nullptr;
}

engine::GameObject* EndingObject::Tier(int index) const {
  if (index < 0 || index >= static_cast<int>(stackObj.size())) return nullptr;
  return stackObj[static_cast<size_t>(index)].Get();
}

// Takes the tier's index, since BuildMoneyBlocks adds one block for each tier in order.
engine::GameObject* EndingObject::MoneyBlock(int index) const {
  if (index < 0 || index >= static_cast<int>(moneyObj.size())) return nullptr;
  return moneyObj[static_cast<size_t>(index)].Get();
}

// ---------------------------------------------------------------------------------------------
// Best marker
// ---------------------------------------------------------------------------------------------

void EndingObject::OnStart() {
  roundStackIndex.clear();
  roundStackIndex.reserve(roundStackPoints.size());
  freeRoundStacks_.reserve(roundStackPoints.size());
  // Also sets bestIndex. The payout saves the new score before it finishes, but still compares the
  // reached tier with this earlier index.
  ShowBestMarker();
  // The first money block's mesh places the payout's money: read now, not as the run ends.
  if (const engine::MeshRenderer* render = RendererOf(MoneyBlock(0))) render->GetMesh();
  PrepareFlashMaterials();
}

// The bonus tiles and the tiers flash on their own copies of their materials: readied now, so
// the first flash of the finish reads and allocates nothing.
void EndingObject::PrepareFlashMaterials() {
  for (const engine::Ref<engine::MeshRenderer>& tile : bonusAreas) {
    if (engine::MeshRenderer* render = tile.Get()) render->PrepareOwnMaterial();
  }
  for (int i = 0; i < static_cast<int>(stackObj.size()); ++i) {
    engine::GameObject* tier = Tier(i);
    // Looked up on the tier object itself, as FlashTier does, so the copy is readied for the
    // renderer that flashes.
    engine::MeshRenderer* render = tier ? tier->GetComponent<engine::MeshRenderer>() : nullptr;
    if (render) render->PrepareOwnMaterial();
  }
}

void EndingObject::SetBestMarker(engine::GameObject* tier, bool shown) {
  if (!tier) return;
  if (engine::Transform* best = tier->transform().Find("Canvas/Best")) best->gameObject().SetActive(shown);
}

// The marker never stands on tier 0 or 1, nor on a title tier.
void EndingObject::ShowBestMarker() {
  int best = SaveManager::Instance ? SaveManager::Instance->GetBestScore() : 0;
  // Whole tiers only: 257 with a unit of 10 is tier 25. The index is kept even when no marker is
  // shown, because the payout needs it.
  bestIndex = stackUnit > 0 ? best / stackUnit : 0;
  if (bestIndex >= 2 && !FindTitlePair(bestIndex) && bestIndex < static_cast<int>(stackObj.size())) {
    SetBestMarker(Tier(bestIndex), true);
  }
}

// ---------------------------------------------------------------------------------------------
// Level tools
// ---------------------------------------------------------------------------------------------

void EndingObject::OnDrawGizmos() {
  const engine::Color black = engine::Color::Black();
  // Worked out before PlaceAtGroundEnd, so if that moves the stage, the markers follow at the next
  // draw.
  const std::pair<const char*, engine::Vec3> markers[] = {{"EndPos", GetEndPos()},
                                                          {"BonusEndPos", GetBonusEndPos()},
                                                          {"MoneyPos", GetMoneyPos()},
                                                          {"MoneyFirstPos", GetMoneyFirstPos()}};
  for (const auto& [label, at] : markers) {
    Util::GizmoText(label, at, black);
    engine::Guides::DrawWireSphere(at, 5.0f, black);
  }
  // Past this point drawing has a side effect: it moves the stage.
  if (!Util::IsEditing()) return;
  for (const auto& ref : roundStackPoints) {
    if (const engine::Transform* point = ref.Get()) engine::Guides::DrawWireSphere(point->GetPosition(), 5.0f, black);
  }
  PlaceAtGroundEnd();
  DrawPoliceReach();
}

// At the far end of the street's ground, in its heading, OFFSET_Y down.
void EndingObject::PlaceAtGroundEnd() {
  const engine::MeshRenderer* ground = stageGroundRender.Get();
  if (!ground) return;
  const engine::Transform& g = ground->transform();
  engine::Vec3 extents = ground->GetBounds().Extents();
  // The bounds follow the world axes, so a street turned by 90 degrees has its length in x. The
  // larger half counts as half the length: ground 20 wide and 200 long puts the stage 100 ahead.
  engine::Vec3 at = g.GetPosition() + g.Forward() * std::max(extents.x, extents.z);
  at.y = OFFSET_Y;
  transform().SetPositionAndRotation(at, g.GetRotation());
}

// The room the police formation takes in front of the runner as it enters the ending.
void EndingObject::DrawPoliceReach() const {
  const auto* setting = engine::Resources::Get<StageSetting>("Stage/Stage Setting");
  if (!setting) return;
  const float d = setting->GetMaxOffsetZ();
  const engine::Color blue = engine::Color::Blue();
  // The centre lies half the reach back, so the box ends at the stage's position: for d = 12 it is
  // 6 back.
  engine::Vec3 at = transform().GetPosition() - transform().Forward() * (0.5f * d);
  Util::GizmoText("POLICE", at, blue);
  engine::Vec3 size =
      transform().GetRotation() * engine::Vec3{bonusAreasBounds.size.x, 2.0f * bonusAreasBounds.size.y, d};
  // A rotated size can have negative parts, such as -d after a half turn; Abs makes them lengths
  // again.
  engine::Guides::DrawWireBox(at, engine::Abs(size), blue);
}

// The layout lies along the world z axis from the world origin, so the tool runs on an ending
// stage at the origin, unturned; the stage places it afterwards.
void EndingObject::GenerateStack() {
  // Tested before anything changes, since BuildTower divides by the unit.
  if (stackUnit <= 0) return;
  PlaceBonusTiles();
  engine::Bounds block;
  if (const engine::Prefab* sample = stackSampleObj.Get()) {
    std::unique_ptr<engine::GameObject> built = sample->Build();
    std::vector<engine::MeshRenderer*> renders;
    if (built) built->GetComponentsInChildren(renders, true);
    // The sample's first two renderers are taken as the two tiers, so `block` is two tiers high.
    // The sample is a temporary object and goes away before the tower is built.
    if (renders.size() >= 2) {
      block = renders[0]->GetBounds();
      block.Encapsulate(renders[1]->GetBounds());
    }
  }
  BuildTower(block);
  BuildMoneyBlocks(block);
}

void EndingObject::PlaceBonusTiles() {
  bool first = true;
  for (size_t k = 0; k < bonusAreas.size(); ++k) {
    engine::MeshRenderer* tile = bonusAreas[k].Get();
    if (!tile) continue;
    // k counts unset entries too, so each leaves a gap one tile long. Centres fall at 9.4, 28.2,
    // 47 and so on.
    tile->transform().SetPosition({0.0f, 0.0f, MODEL_Z * static_cast<float>(k) + kHalfModel});
    // Starts afresh from the first tile that is set; otherwise the row of an earlier run would
    // stay inside the bounds.
    if (first) bonusAreasBounds = tile->GetBounds();
    bonusAreasBounds.Encapsulate(tile->GetBounds());
    first = false;
  }
  if (engine::MeshRenderer* round = roundRender.Get()) {
    // The row begins at z = 0, so its depth is its far end. A row 94 deep and a platform 40 deep
    // give 94 + 20 - 6 = 108.
    float z = bonusAreasBounds.size.z + round->GetBounds().Extents().z - 6.0f;
    round->transform().SetPosition({0.0f, 0.0f, z});
  }
}

void EndingObject::BuildTower(const engine::Bounds& block) {
  stackObj.clear();
  stackTitlePair.clear();
  engine::Transform* root = stackRoot.Get();
  if (!root) return;
  while (root->GetChildCount() > 0) engine::DestroyImmediate(&root->GetChild(0)->gameObject());
  engine::Vec3 platform = roundRender ? roundRender->transform().GetPosition() : engine::Vec3::Zero();
  // One unit more than the maximum, because tier 0 counts: 510 / 10 = 51. Blocks hold two tiers,
  // so the last one, at i = 50, also adds tier 51.
  int count = (stackUnit + stackMaxValue) / stackUnit;
  std::string previous;
  for (int i = 0; i < count; i += 2) {
    // The lower tier decides for the whole block, so both tiers share one material.
    int grade = GradeOf(static_cast<float>(stackUnit * i));
    const engine::Asset<engine::Material>& material = stackMaterial[static_cast<size_t>(grade)];
    // A title marks the first block of a new material other than grade 0's. With a unit of 10 that
    // is at tiers 2, 10, 20, 30 and 40, if each grade has its own material.
    bool titled = material.Path() != previous && material.Path() != stackMaterial[0].Path();
    engine::GameObject* made = PlaceLinked(titled ? stackTitleSampleObj.Path() : stackSampleObj.Path(), root);
    if (!made) return;
    made->SetName("Block " + std::to_string(i / 2));
    if (titled) {
      if (engine::Text* title = TextAt(*made, "Canvas/Title")) title->text = TitleOf(grade);
      stackTitlePair.push_back({i, i + 1});
    }
    // Child t becomes tier i + t. The template needs its two tiers as the first children, lower
    // one first, or stackObj's indices stop matching the tier numbers.
    for (int t = 0; t < 2 && t < made->transform().GetChildCount(); ++t) {
      engine::GameObject& tier = made->transform().GetChild(t)->gameObject();
      if (!titled) {
        int value = (i + t) * stackUnit;
        if (engine::Text* score = TextAt(tier, "Canvas/Score")) {
          score->text = value == 0 ? std::string("Nothing") : std::to_string(value);
        }
        SetBestMarker(&tier, false);
      }
      if (engine::MeshRenderer* render = tier.GetComponent<engine::MeshRenderer>())
        render->material.SetPath(material.Path());
      stackObj.emplace_back(&tier);
    }
    // i counts tiers while block.size.y spans two, hence the half: i = 4 lies two block heights
    // above the first block.
    float y =
        bonusAreasBounds.Extents().y + 0.5f * block.Extents().y + 0.5f * static_cast<float>(i) * block.size.y + 3.0f;
    made->transform().SetPosition({platform.x, y, platform.z});
    previous = material.Path();
  }
}

void EndingObject::BuildMoneyBlocks(const engine::Bounds& block) {
  if (const engine::Prefab* sample = moneySampleObj.Get()) {
    std::unique_ptr<engine::GameObject> built = sample->Build();
    // Measured before placing, because the positions below and the tops in the payout depend on
    // it. Without a renderer the stored size stays.
    if (const engine::MeshRenderer* render = RendererOf(built.get())) moneySize = render->GetBounds().size;
  }
  moneyObj.clear();
  engine::Transform* root = moneyRoot.Get();
  if (!root) return;
  while (root->GetChildCount() > 0) engine::DestroyImmediate(&root->GetChild(0)->gameObject());
  engine::Vec3 half = moneySize * 0.5f;
  for (size_t j = 0; j < stackObj.size(); ++j) {
    engine::GameObject* tier = stackObj[j].Get();
    engine::GameObject* made = PlaceLinked(moneySampleObj.Path(), root);
    // Stops at the first gap instead of skipping it, which would shift every later block to the
    // wrong tier.
    if (!tier || !made) return;
    made->SetName("Money " + std::to_string(j));
    // Sets the block in front of its tier: for a tower block 10 deep and money 4 deep, 5 + 2 = 7
    // towards -z.
    made->transform().SetPosition(tier->transform().GetPosition() -
                                  engine::Vec3{0.0f, half.y, block.Extents().z + half.z});
    // Only the block the climb starts from is shown; StartStep switches on the others as it
    // reaches them.
    made->SetActive(j == 0);
    moneyObj.emplace_back(made);
  }
}

}  // namespace game
