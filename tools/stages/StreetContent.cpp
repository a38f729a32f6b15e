// Laying the street content along the path: a few special pieces first (market, gates, jump
// pads), each on a stretch that suits it, then short patterns of goods, pedestrians, obstacles
// and pickups one after another in the stretches left free.
#include "StreetContent.h"

#include "StageLayout.h"
#include "StreetDressing.h"
#include "StreetMesh.h"
#include "game/runner/Stuff.h"
#include "game/street/StreetSellArea.h"
#include "platform/core/GameObject.h"
#include "platform/data/Prefab.h"
#include "platform/data/TemplateWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace stages {

namespace {

using engine::EndOfPathInstruction;
using engine::Vec3;
using game::StuffType;
using json = nlohmann::ordered_json;

constexpr StuffType kKinds[] = {StuffType::PHONE, StuffType::NOTEBOOK, StuffType::GOLD,
                                StuffType::BAG,   StuffType::POPIT,    StuffType::BASKET};
// The pedestrian templates, by the kind of the good in the hand.
constexpr const char* kPedestrians[] = {"Human Phone", "Human Notebook", "Human Gold",
                                        "Human Bag",   "Human Popit",    "Human Basket"};
constexpr int kKindCount = 6;
// A sell area template stands its stalls 16 units beside its root: so placed, they stand in
// the middle of the pavement.
constexpr float kSellAreaX = (kKerbEdge + kPavementEdge) * 0.5f - 16.0f;
// Loose goods float a little above the road; the obstacle's plate stands on it.
constexpr float kGoodLift = 2.0f;
constexpr float kMagnetLift = 3.0f;
constexpr float kObstacleLift = 7.0f;
// Where walkers crossing the street start: on the pavement.
constexpr float kCrossingStart = 25.0f;
// The stages that bring in the select gate and the jump pad (the market comes with stage 3).
constexpr int kGateFrom = 4;
constexpr int kJumpFrom = 5;
// The start (with its zebra crossing) and the run-in to the ending stay clear.
constexpr float kFirstContent = 40.0f;
constexpr float kEndClear = 50.0f;
// The clear street after a piece a stage brings in, so it is met alone.
constexpr float kAloneGap = 45.0f;

json ComponentOverride(const std::string& component, json fields) {
  return {{"", {{"components", {{component, std::move(fields)}}}}}};
}

// Builds a linked copy in the running engine, runs one of the game's level tools on it and
// keeps what the tool changed as the copy's overrides.
void RunTool(json& linked, const std::function<void(engine::GameObject&)>& tool) {
  engine::Prefab prefab(nlohmann::json::parse(linked.dump()), "make-stages", "make-stages");
  std::unique_ptr<engine::GameObject> object = prefab.Build();
  if (!object)
    throw std::runtime_error("cannot build " + linked.value("link", std::string()) + " (are the assets there?)");
  tool(*object);
  nlohmann::json written = engine::TemplateWriter::Write(*object);
  if (auto it = written.find("overrides"); it != written.end()) linked["overrides"] = Rounded(*it);
}

// The stage path as a place for content: points by distance and sideways offset, the stretches
// already taken, and the content laid so far.
class Street {
 public:
  Street(const engine::BezierPath& path, Rng& rng) : path_(path), rng_(rng) {}

  float Length() const { return path_.GetLength(); }
  Rng& Random() { return rng_; }

  bool Free(float from, float to) const {
    return std::none_of(taken_.begin(), taken_.end(), [&](const auto& t) { return from < t.second && to > t.first; });
  }
  void Take(float from, float to) { taken_.emplace_back(from, to); }

  // The free distance nearest to `at` (within `reach`) with `before` and `after` of free
  // street around it, also straight and level there if `straight`; negative if there is none.
  float FindStretch(float at, float before, float after, float reach, bool straight) const {
    for (float step = 0.0f; step <= reach; step += 5.0f) {
      for (float d : {at - step, at + step}) {
        if (d - before < kFirstContent || d + after > Length() - kEndClear) continue;
        if (!Free(d - before, d + after)) continue;
        if (straight && !Straight(d - before, d + after)) continue;
        return d;
      }
    }
    return -1.0f;
  }

  // A linked copy of `link` at distance `d`, `x` to the right of the centre line, `lift` above
  // the road, turned `turn` degrees from the street's heading.
  json& Place(const std::string& link, float d, float x, float lift = 0.0f, float turn = 0.0f, json overrides = nullptr,
              std::string name = "") {
    Vec3 p = path_.GetPointAtDistance(d, EndOfPathInstruction::STOP);
    Vec3 f = Forward(d);
    Vec3 right = engine::Cross(Vec3::Up(), f);
    if (name.empty()) name = link.substr(link.rfind('/') + 1) + " " + std::to_string(count_[link]++);
    json object = {{"link", link},
                   {"name", name},
                   {"position", Point(p + right * x + Vec3::Up() * lift)},
                   {"rotation", {0, Hundredths(YawOf(f) + turn), 0}}};
    if (!overrides.is_null()) object["overrides"] = std::move(overrides);
    objects_.emplace_back(d, std::move(object));
    return objects_.back().second;
  }

  json& Good(float d, float x, StuffType kind) {
    json& good = Place("Prefabs/Stuff", d, x, kGoodLift);
    RunTool(good, [kind](engine::GameObject& o) { o.GetComponent<game::Stuff>()->ChangeType(kind); });
    return good;
  }
  void GoodsRow(float d, float x, int count, StuffType kind) {
    for (int i = 0; i < count; ++i) Good(d + 7.0f * static_cast<float>(i), x, kind);
  }
  // A pedestrian holding a good of `kind`, facing the runner.
  void Pedestrian(float d, float x, StuffType kind) {
    Place("Prefabs/Street/" + std::string(kPedestrians[static_cast<int>(kind)]), d, x, 0.0f, 180.0f);
  }

  // Everything laid, in order along the path.
  json TakeObjects() {
    std::stable_sort(objects_.begin(), objects_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    json out = json::array();
    for (auto& [d, object] : objects_) out.push_back(std::move(object));
    objects_.clear();
    return out;
  }

 private:
  Vec3 Forward(float d) const {
    Vec3 f = path_.GetDirectionAtDistance(d, EndOfPathInstruction::STOP);
    return engine::Normalize(Vec3{f.x, 0, f.z});
  }
  // Within 3 degrees of one heading and nearly level all along.
  bool Straight(float from, float to) const {
    const float heading = YawOf(Forward(from));
    for (float d = from; d <= to; d += 5.0f) {
      Vec3 dir = path_.GetDirectionAtDistance(d, EndOfPathInstruction::STOP);
      if (std::abs(YawOf(Forward(d)) - heading) > 3.0f || std::abs(dir.y) > 0.02f) return false;
    }
    return true;
  }

  const engine::BezierPath& path_;
  Rng& rng_;
  std::vector<std::pair<float, float>> taken_;
  std::map<std::string, int> count_;
  std::vector<std::pair<float, json>> objects_;
};

float Side(Rng& rng) { return rng.Next() < 0.5 ? -1.0f : 1.0f; }
StuffType AnyKind(Rng& rng) { return kKinds[rng.Pick(kKindCount)]; }

// The first stage: goods and pedestrians in easy rows, and a single obstacle beside the centre,
// alone on its stretch, once the runner carries goods.
void Introduction(Street& s) {
  s.GoodsRow(45, 0, 3, StuffType::PHONE);
  s.Pedestrian(90, -6, StuffType::PHONE);
  s.Pedestrian(108, 6, StuffType::POPIT);
  s.Pedestrian(126, -6, StuffType::BAG);
  s.GoodsRow(150, 8, 3, StuffType::NOTEBOOK);
  s.Pedestrian(218, -14, StuffType::GOLD);
  s.Pedestrian(218, 0, StuffType::BASKET);
  s.Pedestrian(218, 14, StuffType::NOTEBOOK);
  s.Pedestrian(238, -12, StuffType::PHONE);
  s.Pedestrian(238, 12, StuffType::BAG);
  s.GoodsRow(270, -8, 3, StuffType::GOLD);
  s.Pedestrian(318, 0, StuffType::GOLD);
  s.Pedestrian(340, -10, StuffType::NOTEBOOK);
  s.Place("Prefabs/Street/Obstacle", 372, 12, kObstacleLift);
  s.GoodsRow(384, -8, 3, StuffType::BAG);
}

// The market: a split area on the long level straight the layout leaves for it, and a left and
// a right sell area, their signs and police bounds from the game's own tools, with a spare left
// one switched off for the designer.
void Market(Street& s, int stage, const StageLayout& layout, StreetContent& content) {
  const float length = s.Length();
  struct Stall {
    const char* link;
    const char* name;
    float at;
    float side;
    float ratio;
    bool active;
  };
  const Stall stalls[] = {
      {"Prefabs/Street/Sell Area Left", "Sell Area Left", 0.25f, -1, stage >= 12 ? 3.0f : 2.0f, true},
      {"Prefabs/Street/Sell Area Right", "Sell Area Right", 0.8f, 1, 2.0f, true},
      {"Prefabs/Street/Sell Area Left", "Sell Area Spare", 0.25f, -1, 3.0f, false}};
  for (float start : layout.splitStraights) {
    float split = s.FindStretch(start + 65.0f, 54, 54, 30.0f, true);
    if (split < 0) continue;
    s.Place("Prefabs/Street/Split Area", split, 0, 0, 0, nullptr, "Split Area");
    s.Take(split - 54, split + 54);
  }
  float left = -1.0f;
  for (const Stall& stall : stalls) {
    float d = stall.active ? s.FindStretch(length * stall.at, 32, 32, length * 0.25f, false) : left;
    if (d < 0) continue;
    if (stall.active && stall.side < 0) left = d;
    json& area = s.Place(stall.link, d, stall.side * kSellAreaX, 0, 0,
                         ComponentOverride("StreetSellArea", {{"sellRatio", stall.ratio}}), stall.name);
    if (!stall.active) area["active"] = false;
    RunTool(area, [](engine::GameObject& o) {
      auto* sell = o.GetComponent<game::StreetSellArea>();
      sell->OnValidate();
      sell->AutoBoundsSize();
    });
    if (!stall.active) continue;
    s.Take(d - 32, d + 32);
    content.stalls.emplace_back(d - 32, d + 32);
    // Goods on the way in, to have something to sell, and on the centre line on the way out, so
    // that a runner who sold everything carries something again before the next obstacle.
    if (s.Free(d - 62, d - 36)) {
      s.GoodsRow(d - 60, stall.side * 8, 4, AnyKind(s.Random()));
      s.Take(d - 62, d - 36);
    }
    if (s.Free(d + 32, d + 56)) {
      s.GoodsRow(d + 36, 0, 3, AnyKind(s.Random()));
      s.Take(d + 32, d + 56);
    }
  }
}

// A select gate, on a straight stretch where there is one, and the street its goods pop up on
// kept clear.
void Gate(Street& s, float at, float alone) {
  float d = s.FindStretch(at, 8 + alone, 50 + alone, s.Length() * 0.3f, true);
  if (d < 0) d = s.FindStretch(at, 8 + alone, 50 + alone, s.Length() * 0.3f, false);
  if (d < 0) return;
  s.Place("Prefabs/Street/Select Gate", d, 0);
  s.Take(d - 8 - alone, d + 50 + alone);
}

// The street a jump's flight takes at the top speed with a boost: nothing can be taken there.
constexpr float kFlight = 240.0f;

// A jump pad on the long straight starting at `start`, with room for its flight and its bonus
// line.
void JumpPad(Street& s, float start, float alone) {
  float d = s.FindStretch(start + 20.0f, 6, kFlight, 25.0f, true);
  if (d < 0) return;
  s.GoodsRow(d - 24, 0, 2, AnyKind(s.Random()));
  s.Place("Prefabs/Street/Jump", d, 0);
  s.Take(d - 26 - alone, d + kFlight + alone);
}

// The short patterns, each starting at `d`; they return how much of the street they take.
using Pattern = float (*)(Street&, float, int);

float GoodsPattern(Street& s, float d, int stage) {
  const float xs[] = {-10, 0, 10};
  int count = 3 + (stage >= 6) + (stage >= 14) + (stage >= 22);
  s.GoodsRow(d, xs[s.Random().Pick(3)], count, AnyKind(s.Random()));
  return 7.0f * static_cast<float>(count);
}

float CrowdPattern(Street& s, float d, int stage) {
  const float xs[] = {-12, 0, 12};
  int skip = stage >= 8 ? -1 : s.Random().Pick(3);
  for (int i = 0; i < 3; ++i) {
    if (i != skip) s.Pedestrian(d, xs[i], AnyKind(s.Random()));
  }
  return 6.0f;
}

float ZigzagPattern(Street& s, float d, int stage) {
  int count = 3 + std::min(2, stage / 8);
  float side = Side(s.Random());
  for (int i = 0; i < count; ++i)
    s.Pedestrian(d + 14.0f * static_cast<float>(i), side * (i % 2 == 0 ? 8.0f : -8.0f), AnyKind(s.Random()));
  return 14.0f * static_cast<float>(count);
}

float MagnetPattern(Street& s, float d, int stage) {
  s.Place("Prefabs/Street/Magnet", d, 0, kMagnetLift);
  for (float row : {20.0f, 38.0f}) {
    for (float x : {-15.0f, 0.0f, 15.0f}) {
      if (x != 0.0f || stage >= 5) s.Pedestrian(d + row, x, AnyKind(s.Random()));
    }
  }
  return 42.0f;
}

// An obstacle beside the centre with goods on the open side; steering round it keeps them. The
// plate spins, so even turned on its corner it leaves the centre line free.
float ObstaclePattern(Street& s, float d, int) {
  float side = Side(s.Random());
  s.GoodsRow(d, -side * 8.0f, 3, AnyKind(s.Random()));
  s.Place("Prefabs/Street/Obstacle", d + 26, side * 12.0f, kObstacleLift);
  return 30.0f;
}

// Two obstacles leaving a gap in the middle (8 units wide when the plates stand on a corner),
// with goods in the gap.
float GapPattern(Street& s, float d, int) {
  for (float x : {-14.0f, 14.0f}) s.Place("Prefabs/Street/Obstacle", d, x, kObstacleLift);
  s.GoodsRow(d + 10, 0, 2, AnyKind(s.Random()));
  return 26.0f;
}

// Walkers: some coming down the street towards the runner, some crossing from a pavement.
float WalkerPattern(Street& s, float d, int stage) {
  float side = Side(s.Random());
  s.Place("Prefabs/Street/Human Walker", d, side * 10.0f, 0, 180);
  s.Place("Prefabs/Street/Human Walker", d + 16, -side * kCrossingStart, 0, side * 90.0f);
  if (stage >= 10) s.Place("Prefabs/Street/Human Walker", d + 30, side * kCrossingStart, 0, -side * 90.0f);
  return stage >= 10 ? 32.0f : 18.0f;
}

// A sliding obstacle behind a row of goods on the centre line, which pays for a clumsy pass.
float SliderPattern(Street& s, float d, int stage) {
  s.GoodsRow(d, 0, 3, AnyKind(s.Random()));
  double time = Hundredths(std::max(1.4, 2.6 - 0.04 * stage));
  double delay = Hundredths(s.Random().Range(0.0, time));
  s.Place("Prefabs/Street/Obstacle Move", d + 34, 0, 0, 0,
          ComponentOverride("StreetObstacle", {{"movePingpongTime", time}, {"moveStartDelay", delay}}));
  return 38.0f;
}

// A boost and a line of goods to sweep up at speed.
float BoostPattern(Street& s, float d, int) {
  const float xs[] = {-8, 0, 8};
  float x = xs[s.Random().Pick(3)];
  s.Place("Prefabs/Street/Boost", d, x);
  s.GoodsRow(d + 24, x, 4, AnyKind(s.Random()));
  return 50.0f;
}

// Obstacles on alternate sides with goods on the open side of each: the runner weaves.
float SlalomPattern(Street& s, float d, int stage) {
  const int pairs = 2 + (stage >= 18) + (stage >= 26);
  float side = Side(s.Random());
  for (int i = 0; i < pairs; ++i, side = -side) {
    const float at = d + 34.0f * static_cast<float>(i);
    s.GoodsRow(at, -side * 8.0f, 2, AnyKind(s.Random()));
    s.Place("Prefabs/Street/Obstacle", at + 18, side * 12.0f, kObstacleLift);
  }
  return 34.0f * static_cast<float>(pairs);
}

struct PatternChoice {
  Pattern pattern;
  // The stage that brings it in (alone, before it is mixed with the rest on later stages).
  int fromStage;
  int weight;
  // More of it on later stages: one more weight every this many stages (0: never).
  int weightEvery;
  // The most street it takes.
  float length;
};

constexpr PatternChoice kPatterns[] = {
    {GoodsPattern, 1, 3, 0, 35},    {CrowdPattern, 1, 4, 0, 6},   {ZigzagPattern, 1, 4, 0, 70},
    {ObstaclePattern, 1, 3, 6, 30}, {MagnetPattern, 2, 1, 0, 42}, {BoostPattern, 2, 1, 0, 50},
    {WalkerPattern, 2, 2, 0, 32},   {SliderPattern, 4, 2, 8, 38}, {GapPattern, 5, 2, 8, 26},
    {SlalomPattern, 6, 1, 8, 102},
};

// The stage from which everything is mixed; before it every stage brings in new pieces.
constexpr int kMixedFrom = 6;

int WeightOn(const PatternChoice& p, int stage) { return p.weight + (p.weightEvery > 0 ? stage / p.weightEvery : 0); }

// A random pattern of those known by `stage` that fit in `room`; none if none fits. On the
// first stages the pieces a stage brings in are laid alone, so they are left out of the mix.
const PatternChoice* PickPattern(Rng& rng, int stage, float room) {
  auto fits = [&](const PatternChoice& p) {
    bool known = stage >= kMixedFrom ? stage >= p.fromStage : stage > p.fromStage || p.fromStage == 1;
    return known && p.length <= room;
  };
  int total = 0;
  for (const PatternChoice& p : kPatterns) total += fits(p) ? WeightOn(p, stage) : 0;
  if (total == 0) return nullptr;
  int pick = rng.Pick(total);
  for (const PatternChoice& p : kPatterns) {
    if (!fits(p)) continue;
    if (pick < WeightOn(p, stage)) return &p;
    pick -= WeightOn(p, stage);
  }
  return nullptr;
}

// Patterns one after another through the free street, closer together on later stages. The
// patterns a stage brings in come first (after a row of goods on the centre line, so the runner
// carries something before the first obstacle), each alone with clear street around it, then
// a random mix of all known so far.
void FillStreet(Street& s, int stage) {
  const float gap = std::max(8.0f, 28.0f - 0.7f * static_cast<float>(stage));
  std::vector<const PatternChoice*> next;
  for (const PatternChoice& p : kPatterns) {
    if (p.fromStage == stage && stage > 1) next.push_back(&p);
  }
  float d = kFirstContent + 5.0f;
  if (s.Free(d - 4, d + 30)) {
    s.GoodsRow(d, 0, 4, AnyKind(s.Random()));
    s.Take(d - 4, d + 26);
    d += 26.0f + gap;
  }
  while (d < s.Length() - kEndClear) {
    float room = 0.0f;
    while (room < 70.0f && d + room + 5.0f < s.Length() - kEndClear && s.Free(d - 4, d + room + 5.0f)) room += 5.0f;
    auto first = std::find_if(next.begin(), next.end(), [&](const PatternChoice* p) { return p->length <= room; });
    const bool alone = first != next.end();
    const PatternChoice* choice = alone ? *first : PickPattern(s.Random(), stage, room);
    if (alone) next.erase(first);
    if (!choice) {
      d += 5.0f;
      continue;
    }
    float used = choice->pattern(s, d, stage);
    s.Take(d - 4, d + used);
    d += used + (alone ? kAloneGap : gap);
  }
}

}  // namespace

StreetContent MakeContent(int stage, const StageLayout& layout, const engine::BezierPath& path) {
  StreetContent content;
  Rng rng(static_cast<uint64_t>(stage) * 104729u);
  Street street(path, rng);
  if (stage == 1) {
    Introduction(street);
  } else {
    // The pieces that need the layout's long straights first; on the stage that brings one in
    // it stands alone.
    for (float start : layout.jumpStraights) JumpPad(street, start, stage == kJumpFrom ? kAloneGap : 0.0f);
    if (layout.hasMarket) Market(street, stage, layout, content);
    if (stage >= kGateFrom && (!layout.hasMarket || stage >= 12)) {
      Gate(street, street.Length() * (layout.hasMarket ? 0.2f : 0.55f), stage == kGateFrom ? kAloneGap : 0.0f);
    }
    FillStreet(street, stage);
  }
  content.objects = street.TakeObjects();
  return content;
}

}  // namespace stages
