// Reading the stage's content into path coordinates.
#include "game/bot/StreetView.h"

#include "game/ending/EndingObject.h"
#include "game/runner/Stuff.h"
#include "game/street/StreetHuman.h"
#include "game/street/StreetItem.h"
#include "game/street/StreetObstacle.h"
#include "game/street/StreetSelect.h"
#include "game/street/StreetSelectObject.h"
#include "game/street/StreetSellArea.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

using engine::Vec3;

// Vertices looked at either side of the last match when a moving target is placed again.
constexpr size_t kLocalSearch = 24;
// The street a magnet's three seconds cover at a middling speed.
constexpr float kMagnetStreet = 250.0f;
// Its worth with nobody about: it may still catch walkers.
constexpr float kMagnetBase = 20.0f;

// Null in gives null out, so callers can pass the result of Ref::Get() unchecked; the type test
// has to pass before the static_cast.
template <class T>
T* As(engine::Component* c) {
  return c && c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
}

// Unit heading of the path with its slope removed, so along and across are measured on the flat. A
// near-vertical direction leaves almost no length, and the fixed forward then avoids dividing by
// nearly zero.
Vec3 FlatForward(const engine::BezierPath& path, float distance) {
  Vec3 f = path.GetDirectionAtDistance(distance, engine::EndOfPathInstruction::STOP);
  f.y = 0.0f;
  float length = engine::Length(f);
  return length > 1e-5f ? f * (1.0f / length) : Vec3::Forward();
}

bool Spins(const StreetView::Target& t) { return t.kind == StreetView::Kind::OBSTACLE; }

// The price of the goods a gate side reveals.
float FieldValue(const StreetSelect::SelectData& side) {
  float sum = 0.0f;
  for (const auto& ref : side.Stuffs) {
    if (const Stuff* s = ref.Get()) sum += s->GetStagePrice();
  }
  return sum;
}

}  // namespace

// GOOD reads as "STUFF" and GATE as "SELECT", so the text does not always match the enumerator. A
// value outside the enum gives an empty view.
std::string_view StreetView::KindName(Kind kind) {
  switch (kind) {
    case Kind::GOOD: return "STUFF";
    case Kind::HUMAN: return "HUMAN";
    case Kind::OBSTACLE: return "OBSTACLE";
    case Kind::MAGNET: return "MAGNET";
    case Kind::BOOST: return "BOOST";
    case Kind::JUMP: return "JUMP";
    case Kind::JUMP_BONUS: return "JUMP_BONUS";
    case Kind::SELL: return "SELL";
    case Kind::GATE: return "SELECT";
  }
  return "";
}

// Starts the view afresh. The path is kept by pointer, so it must outlive the use of this view,
// and it is set first because each added target is projected onto it at once. Random draws are
// taken one per listed good, then one per listed pedestrian, so the order of the two Add calls
// decides who is overlooked for a given seed.
void StreetView::Build(engine::GameObject& stage, const engine::BezierPath& path, float missChance,
                       engine::RandomGenerator& random) {
  path_ = &path;
  targets_.clear();
  gates_.clear();
  AddGoods(stage, missChance, random);
  AddStreetObjects(stage, missChance, random);
  // Stable, so targets at the same distance keep the order they were added in, goods before street
  // objects.
  std::stable_sort(targets_.begin(), targets_.end(),
                   [](const Target& a, const Target& b) { return a.along < b.along; });
  ValueMagnets();
  openGates_ = static_cast<size_t>(std::count_if(gates_.begin(), gates_.end(), [](const auto& g) {
    const auto* select = As<StreetSelect>(g.Get());
    return select && select->IsSelect();
  }));
}

// Loose goods: those on the street, not in a pedestrian's hand, not on the ending stage.
void StreetView::AddGoods(engine::GameObject& stage, float missChance, engine::RandomGenerator& random) {
  std::vector<Stuff*> goods;
  stage.GetComponentsInChildren(goods, false);
  for (Stuff* good : goods) {
    // A good in a pedestrian's hand is priced through its HUMAN target, so listing it here would
    // count it twice.
    if (good->IsTrigger() || good->GetComponentInParent<StreetHuman>(true) ||
        good->GetComponentInParent<EndingObject>(true)) {
      continue;
    }
    AddCollider(Kind::GOOD, *good, good->GetComponent<engine::Collider>(), good->GetStagePrice());
    // AddCollider pushes exactly one target, so back() is this good. With a missChance of 0.25, a
    // draw of 0.1 marks it overlooked and a draw of 0.4 does not.
    targets_.back().overlooked = random.NextDouble() < static_cast<double>(missChance);
  }
}

void StreetView::AddStreetObjects(engine::GameObject& stage, float missChance, engine::RandomGenerator& random) {
  std::vector<StreetObject*> objects;
  stage.GetComponentsInChildren(objects, false);
  for (StreetObject* object : objects) {
    if (auto* human = As<StreetHuman>(object)) {
      // A pedestrian without goods has nothing to take, and the price below is read through stuff.
      if (human->IsTrigger() || !human->stuff) continue;
      AddCollider(Kind::HUMAN, *human, human->GetComponent<engine::Collider>(), human->stuff->GetStagePrice());
      targets_.back().moves = human->isMove;
      targets_.back().overlooked = random.NextDouble() < static_cast<double>(missChance);
    } else if (auto* obstacle = As<StreetObstacle>(object)) {
      // Both renderers are dereferenced below, so an obstacle missing either one is treated as
      // standing still.
      bool slides = obstacle->obsType == ObstacleType::MOVE && obstacle->moveObjRender && obstacle->moveAreaRender;
      // The volume to avoid is that of the moving part, while the owner stays the obstacle itself.
      engine::Component* part = slides ? static_cast<engine::Component*>(obstacle->moveObjRender.Get()) : obstacle;
      AddCollider(Kind::OBSTACLE, *obstacle, part->GetComponent<engine::Collider>(), 0.0f);
      if (!slides) continue;
      Target& t = targets_.back();
      // A copy, so that placing the slide area does not shift the target's own search position.
      size_t hint = t.pathHint;
      float centre = Project(obstacle->moveAreaRender->transform().GetPosition(), hint, false).second;
      // The part's centre stops half its width short of each lane edge. A lane of 6, a part of 2
      // and a scale of 1.5 give (6 - 2) * 0.5 * 1.5 = 3, so a centre at 1 slides from -2 to 4.
      float reach = (obstacle->GetLaneWidth() - obstacle->GetPartWidth()) * 0.5f *
                    obstacle->moveAreaRender->transform().GetLossyScale().x;
      t.slideLo = centre - reach;
      t.slideHi = centre + reach;
      t.moves = true;
    } else if (auto* item = As<StreetItem>(object)) {
      if (item->IsUse()) continue;
      // Indexed by the item type's numeric value, so the order here must follow that enum.
      static constexpr Kind kItemKinds[] = {Kind::MAGNET, Kind::BOOST, Kind::JUMP, Kind::JUMP_BONUS};
      AddCollider(kItemKinds[static_cast<int>(item->GetItemType())], *item, item->GetComponent<engine::Collider>(),
                  0.0f);
    } else if (auto* sell = As<StreetSellArea>(object)) {
      engine::Collider* box =
          sell->boxCol ? static_cast<engine::Collider*>(sell->boxCol.Get()) : sell->GetComponent<engine::Collider>();
      AddCollider(Kind::SELL, *sell, box, sell->GetSellRatio());
    } else if (auto* pane = As<StreetSelectObject>(object)) {
      // Each pane becomes its own target, but the owner is the shared StreetSelect, so opening the
      // gate ends both panes together.
      auto* select = pane->GetComponentInParent<StreetSelect>(true);
      if (!select || select->IsSelect()) continue;
      // Both panes lead to the same gate, which is listed once.
      if (std::find(gates_.begin(), gates_.end(), engine::Ref<engine::Component>(select)) == gates_.end()) {
        gates_.emplace_back(select);
      }
      const bool left = select->leftData.Object.Get() == pane;
      // With fields worth 30 and 50, a hidden side is valued at 40 and a visible one at its own
      // sum.
      const StreetSelect::SelectData& side = left ? select->leftData : select->rightData;
      // A hidden field could hold either side's goods.
      float value =
          side.Hide ? 0.5f * (FieldValue(select->leftData) + FieldValue(select->rightData)) : FieldValue(side);
      engine::Collider* box =
          pane->boxCol ? static_cast<engine::Collider*>(pane->boxCol.Get()) : pane->GetComponent<engine::Collider>();
      AddCollider(Kind::GATE, *select, box, value);
    }
  }
}

// A magnet is worth most of the pedestrians it would rob: those within its reach of the street
// the runner covers while it lasts.
void StreetView::ValueMagnets() {
  // Needs every pedestrian already listed. A magnet at 100 counts those strictly between 100 and
  // 350; if they carry 10 and 20, it is worth 20 + 0.8 * 30 = 44.
  for (Target& magnet : targets_) {
    if (magnet.kind != Kind::MAGNET) continue;
    magnet.value = kMagnetBase;
    for (const Target& t : targets_) {
      if (t.kind == Kind::HUMAN && !t.overlooked && t.along > magnet.along && t.along < magnet.along + kMagnetStreet) {
        magnet.value += 0.8f * t.value;
      }
    }
  }
}

// A null collider is allowed, since Place then falls back to the owner's position. The whole path
// is searched because a new target has no earlier match to start from. The slide range starts as
// the single point Place found, and the caller widens it for sliding obstacles.
void StreetView::AddCollider(Kind kind, engine::Component& owner, engine::Collider* collider, float value) {
  Target t;
  t.kind = kind;
  t.owner = &owner;
  t.collider = collider;
  t.value = value;
  Place(t, true);
  t.slideLo = t.slideHi = t.across;
  targets_.push_back(t);
}

// Where the target's volume is now, and how far it reaches along and across the street.
void StreetView::Place(Target& t, bool everywhere) {
  engine::Collider* collider = t.collider.Get();
  // Without a collider the target is a point at its owner, with both half sizes zero.
  engine::Transform& at = collider ? collider->transform() : t.owner->transform();
  engine::Bounds bounds = collider ? collider->GetBounds() : engine::Bounds(at.GetPosition(), Vec3::Zero());
  // Also moves pathHint to the matched vertex, where the next local search starts.
  auto [along, across] = Project(bounds.center, t.pathHint, everywhere);
  t.along = along;
  t.across = across;
  Vec3 forward = FlatForward(*path_, along);
  Vec3 right = engine::Cross(Vec3::Up(), forward);
  auto* box = As<engine::BoxCollider>(collider);
  if (box && Spins(t)) {
    // A plate spinning about its own forward axis: the reach of its corners, whatever the turn.
    Vec3 size = box->GetSize() * at.GetLossyScale().x;
    // A plate of 3 by 4 reaches 2.5 from its centre at any turn, half its diagonal of 5.
    t.halfAcross = 0.5f * std::hypot(size.x, size.y);
    t.halfAlong = 0.5f * std::abs(size.z);
    return;
  }
  if (box && t.kind == StreetView::Kind::GOOD) {
    // A loose good may stand turned any way: only the box's narrower side surely reaches.
    Vec3 size = box->GetSize() * at.GetLossyScale().x;
    t.halfAcross = t.halfAlong = 0.5f * std::min(std::abs(size.x), std::abs(size.z));
    return;
  }
  // Absolute values keep the two axes from cancelling. Where the path runs along world x,
  // halfAcross is e.z and halfAlong is e.x.
  Vec3 e = bounds.Extents();
  t.halfAcross = e.x * std::abs(right.x) + e.z * std::abs(right.z);
  t.halfAlong = e.x * std::abs(forward.x) + e.z * std::abs(forward.z);
}

void StreetView::Refresh(float dt) {
  // Speeds divide by dt, so a paused frame leaves places and speeds as they were.
  if (dt <= 0.0f) return;
  for (Target& t : targets_) {
    if (!t.moves || !IsLive(t)) continue;
    float along = t.along;
    float across = t.across;
    // The old place is saved above because this overwrites it. From rest, a step of 0.1 in 0.05 s
    // reads as 2 and gives a speed of 1, and the same step again gives 1.5.
    Place(t, false);
    // Smoothed a little: a tween's steps are even, but a frame's length need not be.
    t.alongSpeed = 0.5f * t.alongSpeed + 0.5f * (t.along - along) / dt;
    t.acrossSpeed = 0.5f * t.acrossSpeed + 0.5f * (t.across - across) / dt;
  }
}

bool StreetView::IsLive(const Target& t) {
  // An owner that no longer resolves counts as gone. The casts below rely on the kind and owner
  // pairs made when the target was added.
  engine::Component* owner = t.owner.Get();
  if (!owner) return false;
  switch (t.kind) {
    case Kind::GOOD: return !static_cast<Stuff*>(owner)->IsTrigger();
    case Kind::HUMAN: return !static_cast<StreetHuman*>(owner)->IsTrigger();
    case Kind::MAGNET:
    case Kind::BOOST:
    case Kind::JUMP:
    case Kind::JUMP_BONUS: return !static_cast<StreetItem*>(owner)->IsUse();
    case Kind::GATE: return !static_cast<StreetSelect*>(owner)->IsSelect();
    case Kind::OBSTACLE:
    case Kind::SELL: return true;
  }
  return false;
}

// Compares with the count taken at the last Build; a gate whose component is gone is not counted
// as open.
bool StreetView::GateOpenedSinceBuild() const {
  size_t open = 0;
  for (const auto& g : gates_) {
    const auto* select = As<StreetSelect>(g.Get());
    if (select && select->IsSelect()) ++open;
  }
  return open > openGates_;
}

// Finds the nearest vertex, then measures from it along the flat heading. With a spacing of 0.5,
// vertex 20 lies at 10; an offset of 0.2 ahead and 1.5 to the left gives (10.2, -1.5).
std::pair<float, float> StreetView::Project(Vec3 point, size_t& hint, bool everywhere) const {
  const size_t count = path_->VertexCount();
  if (count == 0) return {0.0f, 0.0f};
  // The indices are unsigned, so the start is held at 0 rather than wrapping round. A hint of 100
  // searches vertices 76 to 124.
  size_t from = everywhere ? 0 : (hint > kLocalSearch ? hint - kLocalSearch : 0);
  size_t to = everywhere ? count : std::min(count, hint + kLocalSearch + 1);
  size_t best = from;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = from; i < to; ++i) {
    float d = engine::SqrLength(path_->GetVertex(i) - point);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  hint = best;
  const float distance = static_cast<float>(best) * path_->GetSpacing();
  Vec3 forward = FlatForward(*path_, distance);
  Vec3 offset = point - path_->GetVertex(best);
  return {distance + engine::Dot(offset, forward), engine::Dot(offset, engine::Cross(Vec3::Up(), forward))};
}

}  // namespace game
