// Makes the thirty placeholder stage templates and the street meshes they use, from the stage
// number alone, so they can be remade or retuned from these files:
//   make-stages <assets folder>            writes Stage/<n>.json, Stage/Meshes/<n>/*.json and the
//                                          window texture Textures/Stage Windows.png
//   make-stages <assets folder> --check    reports the files that differ from what it would write
// Each stage: the path (curves and climbs), its balance ratios, the street along it (road,
// lines, kerbs, pavements, the ground), house blocks and trees beside it, the street content
// linked from the street templates (every third stage with the market: sell areas and a split
// area), and the ending stage linked from its template with the score tower its level tool builds. The content's level
// tools run in an engine over the assets folder, so the templates it links must be there.
#include "JsonLayout.h"
#include "StageLayout.h"
#include "StageLook.h"
#include "StageRamp.h"
#include "StreetContent.h"
#include "StreetDressing.h"
#include "StreetMesh.h"
#include "game/ending/EndingObject.h"
#include "game/ending/StageHelper.h"
#include "game/services/Util.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateWriter.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using json = nlohmann::ordered_json;
using stages::Profile;

constexpr int kStageCount = 30;
constexpr float kEndingGap = 11.0f;
constexpr float kBonusZone = 94.0f;
constexpr const char* kEndingTemplate = "Prefabs/Ending/Ending";

// The files of one stage, by path under the assets folder.
using Files = std::map<std::string, std::string>;

json ControlPoints(const stages::StageLayout& layout) {
  json points = json::array();
  for (const auto& p : layout.controlPoints) {
    json point = {{"position", stages::Point(p.position)}};
    if (engine::SqrLength(p.inHandle) > 0.0f) point["inHandle"] = stages::Point(p.inHandle);
    if (engine::SqrLength(p.outHandle) > 0.0f) point["outHandle"] = stages::Point(p.outHandle);
    points.push_back(point);
  }
  return points;
}

// The street's meshes: road, lines, kerbs and pavements (with the walls down to the ground).
json StreetObjects(int n, const engine::BezierPath& path, const std::vector<stages::StreetSample>& cuts, float groundY,
                   const stages::StageLook& look, Files& files) {
  using stages::kHalfRoad;
  using stages::kKerbEdge;
  using stages::kKerbHeight;
  using stages::kPavementEdge;
  std::map<std::string, stages::MeshBuilder> meshes;
  for (const char* name : {"Road", "Lines", "Kerbs", "Pavements"}) meshes.emplace(name, stages::MeshBuilder(groundY));
  meshes.at("Road").Strip(cuts, {-kHalfRoad, 0}, {kHalfRoad, 0}, 0, 1, true);
  for (float side : {-1.0f, 1.0f}) {
    meshes.at("Lines").Strip(cuts, {side * 18.0f, 0.08f}, {side * 18.6f, 0.08f}, 0, 1, true);
    meshes.at("Kerbs").Strip(cuts, {side * kHalfRoad, 0}, {side * kHalfRoad, kKerbHeight}, -side, 0, false);
    meshes.at("Kerbs").Strip(cuts, {side * kHalfRoad, kKerbHeight}, {side * kKerbEdge, kKerbHeight}, 0, 1, false);
    meshes.at("Pavements")
        .Strip(cuts, {side * kKerbEdge, kKerbHeight}, {side * kPavementEdge, kKerbHeight}, 0, 1, false);
    meshes.at("Pavements")
        .Strip(cuts, {side * kPavementEdge, kKerbHeight}, {side * kPavementEdge, 0, true}, side, 0, false);
  }
  // A zebra crossing a little ahead of the start, then the dashed centre line.
  for (float x = -17.0f; x < 17.0f; x += 5.0f) meshes.at("Lines").Dash(cuts, 20.0f, 28.0f, x, x + 2.6f, 0.08f);
  for (float d = 38.0f; d + 6.0f < path.GetLength(); d += 14.0f) {
    meshes.at("Lines").Dash(cuts, d, d + 6.0f, -0.4f, 0.4f, 0.08f);
  }
  const std::map<std::string, std::string> materials = {{"Road", look.Material("Asphalt")},
                                                        {"Lines", look.Material("Line")},
                                                        {"Kerbs", look.Material("Kerb")},
                                                        {"Pavements", look.Material("Pavement")}};
  json objects = json::array();
  for (const char* name : {"Road", "Lines", "Kerbs", "Pavements"}) {
    std::string mesh = "Stage/Meshes/" + std::to_string(n) + "/" + name;
    files[mesh + ".json"] = meshes.at(name).ToJson().dump() + "\n";
    objects.push_back(stages::MeshObject(name, {}, 0, Vec3::One(), mesh, materials.at(name)));
  }
  return objects;
}

json Ground(const std::vector<stages::StreetSample>& cuts, float groundY, const stages::StageLook& look) {
  Vec3 lo = cuts.front().point;
  Vec3 hi = lo;
  for (const auto& c : cuts) {
    lo = engine::Min(lo, c.point);
    hi = engine::Max(hi, c.point);
  }
  const float margin = 400.0f;
  Vec3 centre{(lo.x + hi.x) * 0.5f, groundY - 0.05f, (lo.z + hi.z) * 0.5f};
  // The plane primitive is 10 units on a side.
  return stages::MeshObject("Ground", centre, 0, {(hi.x - lo.x + margin) / 10.0f, 1, (hi.z - lo.z + margin) / 10.0f},
                            "Primitives/Plane", look.Material("Ground"));
}

// The money tower's tier value: the tower stays about a hundred tiers tall however rich the
// stage.
int TowerUnit(int maxValue) {
  constexpr int kTiers = 110;
  int unit = 10;
  while ((maxValue + unit) / unit > kTiers) unit += 10;
  return unit;
}

// The stage's own ending template, "Stage/Endings/<n>": the ending template with a score tower
// built by the ending's own level tool for the incomes this stage can reach (the top of its
// bands on the ramp, and BONUS above that). The tower's blocks make it a full template of its
// own rather than overrides of the shared one.
std::string EndingTemplate(float topIncome) {
  engine::Prefab prefab(nlohmann::json{{"link", kEndingTemplate}}, "make-stages", "make-stages");
  std::unique_ptr<engine::GameObject> built = prefab.Build();
  auto* ending = built ? built->GetComponent<game::EndingObject>() : nullptr;
  if (!ending) throw std::runtime_error(std::string("cannot build ") + kEndingTemplate + " (are the assets there?)");
  const int top = static_cast<int>(std::ceil(topIncome + game::StageHelper::BONUS));
  ending->stackUnit = TowerUnit(top);
  ending->stackMaxValue = (top + ending->stackUnit - 1) / ending->stackUnit * ending->stackUnit;
  game::Util::SetEditing(true);
  ending->GenerateStack();
  game::Util::SetEditing(false);
  // Written out in full, as expected: the writer's warning about it says nothing new.
  engine::LogCapture expected;
  json written = stages::Rounded(engine::TemplateWriter::Write(*built));
  written["name"] = "Ending";
  std::string text;
  stages::Layout(written, 0, text);
  return text + "\n";
}

// The ending stage, linked from the stage's own ending template. It stands beyond the path's
// end, its tiles' tops level with the street.
json Ending(const std::string& endingTemplate, Vec3 origin, float yaw) {
  return {{"link", endingTemplate},
          {"name", "Ending"},
          {"position", stages::Point(origin + Vec3{0, game::EndingObject::OFFSET_Y, 0})},
          {"rotation", {0, stages::Hundredths(yaw), 0}}};
}

// A plaza under the platform and the tower, down to the ground.
json Plaza(Vec3 origin, float yaw, float groundY, const stages::StageLook& look) {
  const float top = -0.05f;
  const float plazaHeight = std::max(0.1f, top - (groundY - 0.05f - origin.y));
  Vec3 centre = origin + engine::Quat::Euler({0, yaw, 0}) * Vec3{0, top - plazaHeight * 0.5f, 121};
  return stages::MeshObject("Ending Plaza", centre, yaw, {64, plazaHeight, 60}, "Primitives/Cube",
                            look.Material("Pavement"));
}

// The house blocks' window pattern: one window with a glint on a white wall, tiled by the
// building materials and tinted by their colour.
std::string WindowsTexture() {
  constexpr int kSide = 32;
  std::vector<unsigned char> pixels(kSide * kSide * 3, 255);
  for (int y = 5; y < 27; ++y) {
    for (int x = 7; x < 25; ++x) {
      bool glint = x < 10 || y < 8;
      unsigned char* p = &pixels[static_cast<size_t>((y * kSide + x) * 3)];
      p[0] = glint ? 200 : 120;
      p[1] = glint ? 222 : 150;
      p[2] = glint ? 245 : 196;
    }
  }
  std::string png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
      },
      &png, kSide, kSide, 3, pixels.data(), kSide * 3);
  return png;
}

// The stage's balance helper: its ratios, live (every generated stage ships), and the expected
// values that stage verification last stored in the stage file, carried over.
json StageHelper(const stages::StageLayout& layout, const std::string& stageFile) {
  json helper = {{"type", "StageHelper"},
                 {"incomeRatio", stages::Hundredths(layout.incomeRatio)},
                 {"starRatio", stages::Hundredths(layout.starRatio)},
                 {"live", true}};
  std::optional<nlohmann::json> old =
      engine::ReadJsonFile(engine::Engine::Current().GetResources().Root() + "/" + stageFile);
  if (!old || !old->is_object() || !(*old)["components"].is_array()) return helper;
  for (const auto& c : (*old)["components"]) {
    if (!c.is_object() || c.value("type", "") != "StageHelper") continue;
    for (const char* key : {"expectedTime", "expectedMoney", "expectedMoneyGrade", "expectedStar"}) {
      if (c.contains(key)) helper[key] = c[key];
    }
  }
  return helper;
}

Files MakeStage(int n, const stages::StageRamp& ramp) {
  using engine::EndOfPathInstruction;
  Files files;
  const std::string stageFile = "Stage/" + std::to_string(n) + ".json";
  stages::StageLayout layout = stages::MakeLayout(n);
  engine::BezierPath path;
  path.Build(layout.controlPoints, false, 1.0f);
  const float length = path.GetLength();
  Vec3 end = path.GetPointAtDistance(length, EndOfPathInstruction::STOP);
  Vec3 dir = path.GetDirectionAtDistance(length, EndOfPathInstruction::STOP);
  dir = engine::Normalize(Vec3{dir.x, 0, dir.z});
  Vec3 endingOrigin = end + dir * kEndingGap;
  float endingYaw = stages::YawOf(dir);
  float groundY = end.y;
  for (size_t i = 0; i < path.VertexCount(); ++i) groundY = std::min(groundY, path.GetVertex(i).y);

  std::vector<stages::StreetSample> cuts = stages::SampleStreet(path, endingOrigin, dir, kBonusZone);
  std::vector<stages::StreetSample> even = stages::EvenStreet(cuts, 2.0f);
  stages::Rng rng(static_cast<uint64_t>(n) * 7919u);
  const stages::StageLook& look = stages::LookOf(n);
  json street = {{"name", "Street"}, {"children", StreetObjects(n, path, cuts, groundY, look, files)}};
  street["children"].insert(street["children"].begin(), Ground(cuts, groundY, look));
  stages::StreetContent content = stages::MakeContent(n, layout, path);

  json children = json::array();
  children.push_back(street);
  json buildings = stages::Buildings(even, groundY, rng, look);
  for (json& block : stages::Backdrop(cuts.front(), groundY, rng, look)) buildings.push_back(block);
  children.push_back({{"name", "Buildings"}, {"children", buildings}});
  children.push_back({{"name", "Props"}, {"children", stages::Props(even, content.stalls, rng, look)}});
  const std::string ending = "Stage/Endings/" + std::to_string(n);
  files[ending + ".json"] = EndingTemplate(ramp.TopIncome(n));
  children.push_back(Ending(ending, endingOrigin, endingYaw));
  children.push_back(Plaza(endingOrigin, endingYaw, groundY, look));
  children.push_back({{"name", "Content"}, {"children", std::move(content.objects)}});
  json stage = {
      {"name", "Stage " + std::to_string(n)},
      {"components",
       {{{"type", "PathCreator"}, {"isClosed", false}, {"spacing", 1}, {"controlPoints", ControlPoints(layout)}},
        StageHelper(layout, stageFile),
        {{"type", "StageSky"}, {"skyColor", look.sky}}}},
      {"children", children}};
  std::string text;
  stages::Layout(stage, 0, text);
  files[stageFile] = text + "\n";
  return files;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--check")) {
    std::fprintf(stderr, "usage: make-stages <assets folder> [--check]\n");
    return 2;
  }
  const fs::path assets = argv[1];
  const bool check = argc == 3;
  int differing = 0;
  engine::Engine engine;
  engine.GetResources().SetRoot(assets.string());
  Files all = {{"Textures/Stage Windows.png", WindowsTexture()}};
  all.merge(stages::LookMaterials());
  std::string error;
  std::optional<stages::StageRamp> ramp = stages::StageRamp::Load(SS_STAGE_RAMP_FILE, error);
  if (!ramp) {
    std::fprintf(stderr, "make-stages: %s\n", error.c_str());
    return 1;
  }
  try {
    for (int n = 1; n <= kStageCount; ++n) all.merge(MakeStage(n, *ramp));
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "make-stages: %s\n", e.what());
    return 1;
  }
  for (const auto& [path, text] : all) {
    const fs::path file = assets / path;
    if (check) {
      if (ReadFile(file) != text) {
        std::fprintf(stderr, "make-stages: %s is not what the generator makes\n", file.string().c_str());
        ++differing;
      }
    } else if (!WriteFile(file, text)) {
      std::fprintf(stderr, "make-stages: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  if (differing > 0) {
    std::fprintf(stderr,
                 "make-stages: remake them with make-stages <assets folder>; a stage designed by hand from now on "
                 "leaves the generator\n");
    return 1;
  }
  std::printf(check ? "make-stages: the stages are up to date\n" : "make-stages: wrote %d stages\n", kStageCount);
  return 0;
}
