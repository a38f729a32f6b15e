// Makes the thirty placeholder stage templates and the street meshes they use, from the stage
// number alone, so they can be remade or retuned from these files:
//   make-stages <assets folder>            writes Stage/<n>.json, Stage/Meshes/<n>/*.json and the
//                                          window texture Textures/Stage Windows.png
//   make-stages <assets folder> --check    reports the files that differ from what it would write
// Each stage: the path (curves and climbs), its balance ratios, the street along it (road,
// lines, kerbs, pavements, the ground), house blocks and trees beside it, the street content
// linked from the street templates (every third stage with the market: sell areas and a split
// area), and the ending stage linked from its template with the score tower its level tool builds. The content's level tools run in an
// engine over the assets folder, so the templates it links must be there.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "JsonLayout.h"
#include "StageLayout.h"
#include "StreetContent.h"
#include "StreetDressing.h"
#include "StreetMesh.h"
#include "game/ending/EndingObject.h"
#include "platform/core/Engine.h"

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
                   Files& files) {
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
  const std::map<std::string, std::string> materials = {{"Road", "Materials/Stage Asphalt"},
                                                        {"Lines", "Materials/Stage Line"},
                                                        {"Kerbs", "Materials/Stage Kerb"},
                                                        {"Pavements", "Materials/Stage Pavement"}};
  json objects = json::array();
  for (const char* name : {"Road", "Lines", "Kerbs", "Pavements"}) {
    std::string mesh = "Stage/Meshes/" + std::to_string(n) + "/" + name;
    files[mesh + ".json"] = meshes.at(name).ToJson().dump() + "\n";
    objects.push_back(stages::MeshObject(name, {}, 0, Vec3::One(), mesh, materials.at(name)));
  }
  return objects;
}

json Ground(const std::vector<stages::StreetSample>& cuts, float groundY) {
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
                            "Primitives/Plane", "Materials/Stage Ground");
}

// The ending stage: a linked copy of its template, which carries the score tower, the money
// blocks and the places of the tiles and the platform that its own level tool built (remade by
// snatch-level assets/Prefabs/Ending/Ending.json --tool GenerateStack). It stands beyond the
// path's end, its tiles' tops level with the street.
json Ending(Vec3 origin, float yaw) {
  return {{"link", kEndingTemplate},
          {"name", "Ending"},
          {"position", stages::Point(origin + Vec3{0, game::EndingObject::OFFSET_Y, 0})},
          {"rotation", {0, stages::Hundredths(yaw), 0}}};
}

// A plaza under the platform and the tower, down to the ground.
json Plaza(Vec3 origin, float yaw, float groundY) {
  const float top = -0.05f;
  const float plazaHeight = std::max(0.1f, top - (groundY - 0.05f - origin.y));
  Vec3 centre = origin + engine::Quat::Euler({0, yaw, 0}) * Vec3{0, top - plazaHeight * 0.5f, 121};
  return stages::MeshObject("Ending Plaza", centre, yaw, {64, plazaHeight, 60}, "Primitives/Cube",
                            "Materials/Stage Pavement");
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

Files MakeStage(int n) {
  using engine::EndOfPathInstruction;
  Files files;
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
  json street = {{"name", "Street"}, {"children", StreetObjects(n, path, cuts, groundY, files)}};
  street["children"].insert(street["children"].begin(), Ground(cuts, groundY));
  stages::StreetContent content = stages::MakeContent(n, layout, path);

  json children = json::array();
  children.push_back(street);
  json buildings = stages::Buildings(even, groundY, rng);
  for (json& block : stages::Backdrop(cuts.front(), groundY, rng)) buildings.push_back(block);
  children.push_back({{"name", "Buildings"}, {"children", buildings}});
  children.push_back({{"name", "Trees"}, {"children", stages::Trees(even, content.stalls, rng)}});
  children.push_back(Ending(endingOrigin, endingYaw));
  children.push_back(Plaza(endingOrigin, endingYaw, groundY));
  children.push_back({{"name", "Content"}, {"children", std::move(content.objects)}});
  json stage = {
      {"name", "Stage " + std::to_string(n)},
      {"components",
       {{{"type", "PathCreator"}, {"isClosed", false}, {"spacing", 1}, {"controlPoints", ControlPoints(layout)}},
        {{"type", "StageHelper"},
         {"incomeRatio", stages::Hundredths(layout.incomeRatio)},
         {"starRatio", stages::Hundredths(layout.starRatio)}}}},
      {"children", children}};
  std::string text;
  stages::Layout(stage, 0, text);
  files["Stage/" + std::to_string(n) + ".json"] = text + "\n";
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
  try {
    for (int n = 1; n <= kStageCount; ++n) all.merge(MakeStage(n));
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
