// A scripted run: timed actions, one JSON object per line in time order, read before the run
// starts. {"t": 1.0, "do": "start"} presses the lobby's start control, {"t": 2.5, "do": "steer",
// "x": -12} moves the runner to that sideways position, {"t": 9, "do": "press", "button":
// "retry"} presses a named screen button, {"t": 3, "do": "key", "key": "E"} presses a
// development key. Times are seconds of real (unscaled) time since the start of the run.
#pragma once

#include "platform/input/KeyCode.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class InputScript {
 public:
  enum class Kind { START, STEER, PRESS, KEY };

  struct Action {
    float t = 0.0f;
    Kind kind = Kind::START;
    // The sideways position of a steer.
    float x = 0.0f;
    // The button of a press, the key of a key.
    std::string name;
    engine::KeyCode key = engine::KeyCode::NONE;
    int line = 0;
  };

  // Scripts are typed by hand; anything bigger is not one.
  static constexpr size_t kMaxBytes = size_t{4} << 20;

  // Reads the script in `file`. False with a message naming the line of the first bad one
  // (an unknown action, button, key or field among them), or the file when it cannot be read.
  bool Load(const std::string& file, std::string& error);
  // Reads a script from text; `source` names it in messages.
  bool Parse(std::string_view text, std::string_view source, std::string& error);

  const std::vector<Action>& Actions() const { return actions_; }

 private:
  std::vector<Action> actions_;
};

}  // namespace game
