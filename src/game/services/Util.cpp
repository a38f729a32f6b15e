// The shared small operations.
#include "game/services/Util.h"

#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/render/Guides.h"

namespace game {

namespace {

// Works out jump arcs and colours, and holds the state the level tools share. The editing flag,
// off by default, gates both template placement and label collection; labels gather in one list
// that nothing here empties.
bool editing = false;

}  // namespace

engine::Vec3 Util::CalcJumpPos(float t, engine::Vec3 start, engine::Vec3 end, float height) {
  engine::Vec3 p = engine::Lerp(start, end, t);
  // The added height is 0 at both ends and peaks midway: with height 2 it is 1.5 at t = 0.25 and 2
  // at t = 0.5.
  p.y += 4.0f * height * t - 4.0f * height * t * t;
  return p;
}

engine::Color Util::ToColor(std::string_view htmlColor, float alpha) {
  engine::Color c = engine::ParseHtmlColor(htmlColor).value_or(engine::Color::White());
  return c.WithAlpha(alpha);
}

engine::GameObject* Util::InstantiatePrafab(const std::string& path, engine::Transform* parent) {
  if (!editing) return nullptr;
  const engine::Prefab* prefab = engine::Resources::Get<engine::Prefab>(path);
  return prefab ? prefab->Instantiate(parent) : nullptr;
}

void Util::GizmoText(std::string_view text, engine::Vec3 pos, engine::Color color, int fontSize) {
  if (editing) GizmoLabels().push_back({std::string(text), pos, color, fontSize});
  // Independent of editing, so one label can be both collected and drawn.
  if (engine::Guides::IsShown()) engine::Guides::DrawLabel(text, pos, color, fontSize);
}

void Util::SetEditing(bool value) { editing = value; }

bool Util::IsEditing() { return editing; }

std::vector<Util::GizmoLabel>& Util::GizmoLabels() {
  static std::vector<GizmoLabel> labels;
  return labels;
}

}  // namespace game
