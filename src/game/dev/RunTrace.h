// The headless trace: one JSON object per line for each thing that happens in a run
// ({"frame": 12, "t": 0.2, "event": "state", "state": "LOBBY"}), so a whole run can be checked
// without a window. Frame number and game time come first. Writing is off until Open; while
// it is off every call returns at once.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace game {

// One value of a trace line.
class TraceValue {
 public:
  TraceValue(int v) : value_(v) {}
  TraceValue(float v) : value_(v) {}
  TraceValue(bool v) : value_(v) {}
  TraceValue(const char* v) : value_(std::string_view(v)) {}
  TraceValue(std::string_view v) : value_(v) {}
  TraceValue(const std::string& v) : value_(std::string_view(v)) {}

  void AppendTo(std::string& out) const;

 private:
  std::variant<int, float, bool, std::string_view> value_;
};

struct TraceField {
  std::string_view key;
  TraceValue value;
};

class RunTrace {
 public:
  // Starts writing to `target`: a file name, or "-" for standard output. False (logged) when
  // the file cannot be opened.
  static bool Open(const std::string& target);
  // Flushes and stops writing.
  // False (logged) when some of the trace could not be written.
  static bool Close();
  static bool IsOpen();

  // Writes one line for `event` with these fields after the frame, time and event name.
  static void Write(std::string_view event, std::initializer_list<TraceField> fields = {});
  // The same with fields only known at run time.
  static void Write(std::string_view event, std::span<const TraceField> fields);

  // Appends `text` as a JSON string.
  static void AppendQuoted(std::string& out, std::string_view text);
};

}  // namespace game
