// Input for headless runs and tests: a list of timed actions read from JSON, turned into the
// pointer and key events a user would make. Frames count from the first frame after the
// script is given to Input. Positions and distances are fractions of the screen.
//   [{"frame": 10, "action": "tap", "x": 0.5, "y": 0.3},
//    {"frame": 20, "action": "drag", "dx": 0.3, "frames": 30},
//    {"key": "R"},                               (one frame after the previous action ended)
//    {"frame": 90, "key": "LEFT_ARROW", "frames": 20}]
// A tap presses in its frame and lets go in the next; a drag presses at (x, y), moves
// evenly by (dx, dy) over `frames` frames and lets go in the last; a key is held for `frames`
// frames (1 if not given).
#pragma once

#include "platform/core/Vec2.h"
#include "platform/input/KeyCode.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FrameScript {
 public:
  enum class EventKind { POINTER_DOWN, POINTER_MOVE, POINTER_UP, KEY_DOWN, KEY_UP };

  struct Event {
    int frame = 0;
    EventKind kind = EventKind::POINTER_DOWN;
    // A fraction of the screen, from the bottom left.
    Vec2 position;
    KeyCode key = KeyCode::NONE;
  };

  // The script in `file`, or none when the file cannot be read; bad actions are logged with
  // their place and skipped.
  static std::optional<FrameScript> Load(const std::string& file);
  // `source` names the script in log lines.
  static FrameScript Parse(const nlohmann::json& data, std::string_view source);

  // Sorted by frame; events of one frame in the order the actions gave them.
  const std::vector<Event>& Events() const { return events_; }
  // The last frame that holds an event (-1 for an empty script).
  int LastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

 private:
  // Adds one action's events; false (with the reason) when the action is not understood.
  bool AddAction(const nlohmann::json& action, int& nextFrame, std::string& error);
  void AddDrag(int frame, Vec2 from, Vec2 by, int frames);

  std::vector<Event> events_;
};

}  // namespace engine
