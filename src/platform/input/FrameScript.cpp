// Reading frame scripts and expanding their actions into per-frame events.
#include "platform/input/FrameScript.h"

#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

using Json = nlohmann::json;

// "R", "r", "1" (the digit key), "LEFT_ARROW"; NONE when it names no key.
KeyCode KeyNamed(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The digit keys are listed as ALPHA0 to ALPHA9, so "1" is looked up as "ALPHA1".
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) name = "ALPHA" + name;
  std::optional<int> value = EnumInfoOf<KeyCode>().ValueOf(name);
  return value ? static_cast<KeyCode>(*value) : KeyCode::NONE;
}

// A number member, or `fallback` when absent; false when present but not a number.
bool NumberOf(const Json& action, const char* name, float fallback, float& out) {
  auto it = action.find(name);
  if (it == action.end()) {
    out = fallback;
    return true;
  }
  if (!it->is_number()) return false;
  out = it->get<float>();
  return true;
}

// Works like NumberOf, but a number written with a fraction, such as 30.0, is refused too.
bool CountOf(const Json& action, const char* name, int fallback, int& out) {
  auto it = action.find(name);
  if (it == action.end()) {
    out = fallback;
    return true;
  }
  if (!it->is_number_integer()) return false;
  out = it->get<int>();
  return true;
}

}  // namespace

std::optional<FrameScript> FrameScript::Load(const std::string& file) {
  std::optional<Json> data = ReadJsonFile(file);
  if (!data) return std::nullopt;
  return Parse(*data, file);
}

// Passes `nextFrame` from action to action, so one without a "frame" starts where the last
// accepted one left off. A refused action changes neither `nextFrame` nor the events.
FrameScript FrameScript::Parse(const Json& data, std::string_view source) {
  FrameScript script;
  const Json* actions = &data;
  // The list may stand alone or under "actions" in an object.
  if (data.is_object() && data.contains("actions")) actions = &data["actions"];
  if (!actions->is_array()) {
    Log::Error("[Input] " + std::string(source) + ": expected a list of actions");
    return script;
  }
  int nextFrame = 0;
  for (size_t i = 0; i < actions->size(); ++i) {
    std::string error;
    if (!script.AddAction((*actions)[i], nextFrame, error)) {
      Log::Error("[Input] " + std::string(source) + ": action " + std::to_string(i) + ": " + error + "; skipped");
    }
  }
  // Actions may overlap or be listed out of order, while Input plays events front to back and
  // LastFrame() reads the last one. The stable sort keeps the given order within a frame.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

// Makes every check before the first event is added, so an action never leaves a press without its
// release.
bool FrameScript::AddAction(const Json& action, int& nextFrame, std::string& error) {
  if (!action.is_object()) {
    error = "expected an object";
    return false;
  }
  int frame = 0;
  int frames = 0;
  Vec2 at;
  Vec2 by;
  if (!CountOf(action, "frame", nextFrame, frame) || frame < 0) {
    error = "'frame' must be a whole number of at least 0";
    return false;
  }
  // A "key" member alone is enough for a key action; an "action" member, when present, decides
  // instead.
  std::string kind = action.contains("key") ? "key" : "";
  if (auto it = action.find("action"); it != action.end()) {
    if (!it->is_string()) {
      error = "'action' must be a text";
      return false;
    }
    kind = it->get<std::string>();
  }
  if (!NumberOf(action, "x", 0.5f, at.x) || !NumberOf(action, "y", 0.5f, at.y) || !NumberOf(action, "dx", 0.0f, by.x) ||
      !NumberOf(action, "dy", 0.0f, by.y)) {
    error = "'x', 'y', 'dx' and 'dy' must be numbers";
    return false;
  }
  if (!CountOf(action, "frames", kind == "drag" ? 30 : 1, frames) || frames < 1) {
    error = "'frames' must be a whole number of at least 1";
    return false;
  }
  if (kind == "tap") {
    events_.push_back({frame, EventKind::POINTER_DOWN, at, KeyCode::NONE});
    events_.push_back({frame + 1, EventKind::POINTER_UP, at, KeyCode::NONE});
    // A tap at frame 10 presses in 10 and releases in 11, so the next action starts at 12.
    nextFrame = frame + 2;
  } else if (kind == "drag") {
    AddDrag(frame, at, by, frames);
    // A drag at frame 20 over 30 frames releases in 50, so the next action starts at 51.
    nextFrame = frame + frames + 1;
  } else if (kind == "key") {
    KeyCode key = action.contains("key") && action["key"].is_string() ? KeyNamed(action["key"].get<std::string>())
                                                                      : KeyCode::NONE;
    if (key == KeyCode::NONE) {
      error = "'key' names no key";
      return false;
    }
    events_.push_back({frame, EventKind::KEY_DOWN, {}, key});
    // A key at frame 90 for 20 frames is held in frames 90 to 109 and comes up in 110.
    events_.push_back({frame + frames, EventKind::KEY_UP, {}, key});
    nextFrame = frame + frames + 1;
  } else {
    error = "unknown action '" + kind + "' (tap, drag or key)";
    return false;
  }
  return true;
}

// Works out each position from the start instead of adding up steps, so rounding does not build up
// and the release lands on the full distance. With `by.x` 0.3 over 30 frames, k = 15 is 0.15 from
// the start. With one frame there are no moves, just the press and the release.
void FrameScript::AddDrag(int frame, Vec2 from, Vec2 by, int frames) {
  events_.push_back({frame, EventKind::POINTER_DOWN, from, KeyCode::NONE});
  for (int k = 1; k <= frames; ++k) {
    Vec2 at = from + by * (static_cast<float>(k) / static_cast<float>(frames));
    events_.push_back({frame + k, k < frames ? EventKind::POINTER_MOVE : EventKind::POINTER_UP, at, KeyCode::NONE});
  }
}

}  // namespace engine
