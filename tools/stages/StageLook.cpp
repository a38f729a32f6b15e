// The six looks and their materials.
#include "StageLook.h"

#include <algorithm>
#include <vector>

namespace stages {

namespace {

// The index decides which stages get a look, since LookOf hands them out in order, five stages
// each. Values are given by position and most are plain strings, so two swapped colours still
// compile and only show up in the generated materials.
std::vector<StageLook> MakeLooks() {
  std::vector<StageLook> looks(6);
  looks[0] = {"Morning",
              "#8ed8ff",
              "#5d6675",
              "#ffffff",
              "#ff5b5b",
              "#f4dcae",
              "#84d46a",
              "#9a6a44",
              "#3fbf5a",
              "#fff2b0",
              {"#ff8fb1", "#6cc4ff", "#ffd35c", "#5fe0b8", "#a993ff", "#ffa15c"},
              Prop::TREES,
              Prop::TREES,
              1.0f};
  looks[1] = {"Seaside",
              "#5ec8ff",
              "#6b7280",
              "#ffe45c",
              "#3d7dd8",
              "#f6ecd0",
              "#e9d8a6",
              "#a0784c",
              "#39b889",
              "#fff2b0",
              {"#f4f7fb", "#7fc0ee", "#3f86d6", "#a8e6f2", "#ffe08a", "#ffb3a0"},
              Prop::PALMS,
              Prop::PALMS,
              1.05f};
  looks[2] = {"Autumn",
              "#ffd7a0",
              "#615a57",
              "#fff4d6",
              "#b8553c",
              "#e8cfa4",
              "#c9a45c",
              "#7a5134",
              "#e4782a",
              "#fff2b0",
              {"#c45a40", "#dd8c4c", "#ecc47c", "#8e5c3e", "#f2aa6a", "#b24a3a"},
              Prop::TREES,
              Prop::TREES,
              1.1f};
  looks[3] = {"Sunset",
              "#ff9c7c",
              "#54506a",
              "#ffd27a",
              "#d8507a",
              "#e8c0b0",
              "#7f9a5c",
              "#6e4a3a",
              "#4c7c44",
              "#ffe08a",
              {"#9c6ad0", "#ff8fb1", "#6a5acd", "#ffb07a", "#c47ab8", "#ffd27a"},
              Prop::TREES,
              Prop::LAMPS,
              1.2f};
  looks[4] = {"Night",
              "#182042",
              "#2c3140",
              "#c8d0ff",
              "#5a5f8a",
              "#5a5e72",
              "#263d33",
              "#4a3a30",
              "#1f5a40",
              "#ffe68a",
              {"#3c4c80", "#4c3c70", "#2c5c70", "#5c4c3c", "#3c3c50", "#6c3c5c"},
              Prop::LAMPS,
              Prop::LAMPS,
              1.3f};
  looks[5] = {"Rain",
              "#8a96a8",
              "#3c434f",
              "#e8eef4",
              "#7a8696",
              "#9aa2aa",
              "#5c7868",
              "#54463c",
              "#3a6a50",
              "#fff0c0",
              {"#8a9aaa", "#6a7a8a", "#aab2ba", "#5a8a8a", "#7a6a8a", "#9a8a7a"},
              Prop::PINES,
              Prop::LAMPS,
              1.4f};
  return looks;
}

// Built on the first call and kept until the program ends, so the reference LookOf returns stays
// valid while a stage is being made.
const std::vector<StageLook>& Looks() {
  static const std::vector<StageLook> looks = MakeLooks();
  return looks;
}

// The JSON is joined by hand and nothing is escaped, so a colour or texture path must not contain
// quotes or backslashes. Without a texture both texture entries are left out.
std::string Toon(const std::string& colour, const std::string& texture = "") {
  std::string text =
      "{\"type\": \"Material\", \"shader\": \"Toon\", \"colors\": [{\"name\": \"_MainColor\", \"value\": \"" + colour +
      "\"}]";
  if (!texture.empty()) {
    text += ", \"texture\": \"" + texture + "\", \"textures\": [{\"name\": \"_MainTex\", \"scale\": [4, 6]}]";
  }
  return text + "}\n";
}

// The colour goes under "_Color" here, not the "_MainColor" that Toon writes.
std::string Unlit(const std::string& colour) {
  return "{\"type\": \"Material\", \"shader\": \"Unlit\", \"colors\": [{\"name\": \"_Color\", \"value\": \"" + colour +
         "\"}]}\n";
}

}  // namespace

// Whole-number division groups the stages: 1 to 5 give 0, and stage 30 gives 29 / 5 = 5, the last
// look. The clamp keeps later stages on that last look, so stage 31 gets 5 instead of 6.
const StageLook& LookOf(int stage) {
  const auto& looks = Looks();
  return looks[static_cast<size_t>(std::clamp((stage - 1) / 5, 0, static_cast<int>(looks.size()) - 1))];
}

// Returns the material files by path, for every look whether or not a stage uses it. Material must
// give a different path for each look and part, or a later entry would replace an earlier one.
std::map<std::string, std::string> LookMaterials() {
  std::map<std::string, std::string> files;
  for (const StageLook& look : Looks()) {
    // The path comes from the same Material call that the stage meshes use for their references,
    // so files and references stay in step; only the file name carries the ".json".
    auto add = [&](const std::string& part, const std::string& text) { files[look.Material(part) + ".json"] = text; };
    add("Asphalt", Toon(look.asphalt));
    add("Line", Toon(look.line));
    add("Kerb", Toon(look.kerb));
    add("Pavement", Toon(look.pavement));
    add("Ground", Toon(look.ground));
    add("Trunk", Toon(look.trunk));
    add("Crown", Toon(look.crown));
    add("Lamp", Unlit(look.lamp));
    // The pole colour is fixed here, the same in all looks.
    add("Pole", Toon("#3a3f4a"));
    for (size_t i = 0; i < look.buildings.size(); ++i) {
      // Buildings are named by their place in the look's list, from "Building 0", so reordering
      // the colours changes what each material name looks like.
      add("Building " + std::to_string(i), Toon(look.buildings[i], "Textures/Stage Windows"));
    }
  }
  return files;
}

}  // namespace stages
