// Small shared operations: the jump arc, a hand-driven 0-to-1 tween, colours from HTML text,
// and two helpers for the level tools (placing a template copy, labelling the guides).
#pragma once

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vec3.h"
#include "platform/motion/Tween.h"
#include "platform/motion/Tweens.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

class Util {
 public:
  // A point on a parabolic jump from `start` to `end` peaking `height` above the straight line
  // at t = 0.5. The line part keeps t within 0..1; the height term uses t as given.
  static engine::Vec3 CalcJumpPos(float t, engine::Vec3 start, engine::Vec3 end, float height);

  // A tween that drives `func` from 0 to 1 over `duration` seconds, then calls `onComplete`.
  // Either may be empty (no func: a plain timer). The caller picks the curve and may kill the
  // tween or replace its completion action. `func` lives in the pooled tween itself, so a
  // call allocates nothing for it.
  template <class Func>
  static engine::Tween ManualTo(Func func, float duration, std::function<void()> onComplete = nullptr) {
    auto report = [f = std::move(func)](float v) mutable {
      if constexpr (!std::is_same_v<Func, std::nullptr_t>) f(v);
    };
    engine::Tween tween = engine::Tweens::To<float>([] { return 0.0f; }, std::move(report), 1.0f, duration);
    if (onComplete) tween.OnComplete(std::move(onComplete));
    return tween;
  }

  // "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name, with its alpha replaced by
  // `alpha`. Text that is no colour gives white.
  static engine::Color ToColor(std::string_view htmlColor, float alpha = 1.0f);

  // Level tools only: while editing, places a copy of the template at `path` under `parent`;
  // in the running game it does nothing and gives none.
  static engine::GameObject* InstantiatePrafab(const std::string& path, engine::Transform* parent);
  // A text label among the guides: collected while a level tool runs, drawn while the guides
  // overlay is shown; nothing otherwise.
  static void GizmoText(std::string_view text, engine::Vec3 pos, engine::Color color, int fontSize = 14);

  struct GizmoLabel {
    std::string text;
    engine::Vec3 pos;
    engine::Color color;
    int fontSize = 14;
  };
  // The level tools switch editing on while they run; the guides they draw collect here.
  static void SetEditing(bool editing);
  static bool IsEditing();
  static std::vector<GizmoLabel>& GizmoLabels();
};

}  // namespace game
