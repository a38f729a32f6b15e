// How a group of five stages looks: the time of day or weather (the sky's colour and the tint
// of street, ground and houses), the colours of the dressing and which props stand on the
// pavements. Stage 20 is a sunset boulevard with street lamps, stage 30 a rainy evening among
// pines, not stage 1's sunny morning. Each look's materials are written by the generator as
// "Materials/Stage Looks/<look> <part>".
#pragma once

#include <array>
#include <map>
#include <string>

namespace stages {

enum class Prop { TREES, PALMS, LAMPS, PINES };

struct StageLook {
  std::string name;
  std::string sky;
  std::string asphalt;
  std::string line;
  std::string kerb;
  std::string pavement;
  std::string ground;
  std::string trunk;
  std::string crown;
  std::string lamp;
  std::array<std::string, 6> buildings;
  Prop prop = Prop::TREES;
  // A second prop between the first ones (LAMPS between trees); the same prop for none.
  Prop between = Prop::TREES;
  // Houses grow taller in the later, busier town.
  float heightScale = 1.0f;

  // The resource path of one of this look's materials ("Asphalt", "Building 3", ...).
  std::string Material(const std::string& part) const { return "Materials/Stage Looks/" + name + " " + part; }
};

// The look of a stage: stages 1-5, 6-10, ... 26-30 share one.
const StageLook& LookOf(int stage);

// Every look's material files, by path under the assets folder.
std::map<std::string, std::string> LookMaterials();

}  // namespace stages
