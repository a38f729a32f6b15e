// The headless trace writer: plain formatting into one reused buffer, so tracing stays cheap
// and the output is the same byte for byte for the same run.
#include "game/dev/RunTrace.h"

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/time/Time.h"

#include <cstdint>

namespace game {

namespace {

// Standard output is borrowed: ownsFile stays false for it, so Close flushes it but does not close
// it.
struct TraceOutput {
  std::FILE* file = nullptr;
  bool ownsFile = false;
  std::string line;
};

// One output shared by all the static methods, made on first use, so there is one trace at a time.
TraceOutput& Output() {
  static TraceOutput output;
  return output;
}

}  // namespace

void TraceValue::AppendTo(std::string& out) const {
  if (const int* i = std::get_if<int>(&value_)) {
    out += std::to_string(*i);
  } else if (const float* f = std::get_if<float>(&value_)) {
    out += engine::FloatToText(*f);
  } else if (const bool* b = std::get_if<bool>(&value_)) {
    out += *b ? "true" : "false";
  } else {
    // The text is a view, not a copy, so it must still exist when the line is written.
    RunTrace::AppendQuoted(out, std::get<std::string_view>(value_));
  }
}

bool RunTrace::Open(const std::string& target) {
  // Ends any earlier trace first; if opening then fails, no file is set and Write does nothing.
  Close();
  TraceOutput& o = Output();
  if (target == "-") {
    o.file = stdout;
    o.ownsFile = false;
    return true;
  }
  // Binary mode keeps "\n" as one byte on every platform, and an existing file is replaced.
  o.file = std::fopen(target.c_str(), "wb");
  if (!o.file) {
    engine::Log::Error("[Trace] Cannot write the trace to '" + target + "'");
    return false;
  }
  o.ownsFile = true;
  return true;
}

bool RunTrace::Close() {
  TraceOutput& o = Output();
  // Nothing open counts as success, so Open can call this freely.
  if (!o.file) return true;
  // Write does not check fwrite's result; a failure there stays in the stream's error flag and is
  // picked up here, before fclose discards the stream.
  bool written = std::fflush(o.file) == 0 && !std::ferror(o.file);
  if (o.ownsFile && std::fclose(o.file) != 0) written = false;
  o.file = nullptr;
  o.ownsFile = false;
  if (!written) engine::Log::Error("[Trace] The trace could not be written in full (is the disk full?)");
  return written;
}

bool RunTrace::IsOpen() { return Output().file != nullptr; }

void RunTrace::Write(std::string_view event, std::initializer_list<TraceField> fields) {
  Write(event, std::span<const TraceField>(fields.begin(), fields.size()));
}

void RunTrace::Write(std::string_view event, std::span<const TraceField> fields) {
  TraceOutput& o = Output();
  // Checked before any formatting, so a call costs little while tracing is off.
  if (!o.file) return;
  std::string& line = o.line;
  line.clear();
  line += "{\"frame\": ";
  line += std::to_string(engine::Time::FrameCount());
  line += ", \"t\": ";
  line += engine::FloatToText(engine::Time::GameTime());
  line += ", \"event\": ";
  AppendQuoted(line, event);
  for (const TraceField& f : fields) {
    line += ", ";
    AppendQuoted(line, f.key);
    line += ": ";
    f.value.AppendTo(line);
  }
  line += "}\n";
  std::fwrite(line.data(), 1, line.size(), o.file);
}

void RunTrace::AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace game
