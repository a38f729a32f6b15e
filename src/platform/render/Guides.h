// The level designer's guides: wire boxes, wire spheres, lines and text labels in world space,
// drawn over the scene by the window's guides overlay (--guides) and read by level tools and
// tests headless. The list holds one frame's guides: the first guide of a new frame empties it,
// and at the end of the frame, while guides are shown, every active component whose type binds a
// method named "OnDrawGizmos" (SS_BIND_METHOD) is asked to draw its own, and every active
// collider is drawn as its volume (triggers green, solid volumes yellow). A guide method runs
// in the playing game too, so it must only draw, never change what the game plays.
// While guides are not shown every drawing call returns at once and nothing is kept.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Vec3.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

class Guides : public EngineSystem {
 public:
  struct Line {
    Vec3 from;
    Vec3 to;
    Color color;
  };
  // By centre and size along its axes (the world's, unless it was turned).
  struct WireBox {
    Vec3 center;
    Vec3 size;
    Color color;
    std::array<Vec3, 3> axes{Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  };
  struct WireSphere {
    Vec3 center;
    float radius = 0.0f;
    Color color;
  };
  struct Label {
    std::string text;
    Vec3 position;
    Color color;
    int fontSize = 14;
  };

  // The running engine's guides (none when no engine runs: the calls below then do nothing).
  static Guides* Current();

  // Shown by the --guides overlay, or by a level tool that collects them.
  static void SetShown(bool shown);
  static bool IsShown();

  static void DrawLine(Vec3 from, Vec3 to, Color color);
  static void DrawWireBox(Vec3 center, Vec3 size, Color color);
  static void DrawWireSphere(Vec3 center, float radius, Color color);
  // Text centred at a world position, `fontSize` in screen pixels.
  static void DrawLabel(std::string_view text, Vec3 position, Color color, int fontSize = 14);

  const std::vector<Line>& Lines() const { return lines_; }
  const std::vector<WireBox>& WireBoxes() const { return boxes_; }
  const std::vector<WireSphere>& WireSpheres() const { return spheres_; }
  const std::vector<Label>& Labels() const { return labels_; }
  bool Empty() const { return lines_.empty() && boxes_.empty() && spheres_.empty() && labels_.empty(); }
  void Clear();

  // The end of the frame asks the components to draw.
  FramePhase Phase() const override { return FramePhase::EndOfFrame; }
  void RunPhase() override;

 private:
  // Empties the list when it holds an earlier frame's guides.
  void BeginFrameIfNew();
  void AskComponents(const GameObject& object);
  void DrawCollider(const Component& collider);

  bool shown_ = false;
  int64_t frame_ = -1;
  std::vector<Line> lines_;
  std::vector<WireBox> boxes_;
  std::vector<WireSphere> spheres_;
  std::vector<Label> labels_;
};

}  // namespace engine
