// Log sinks: standard error, an optional file, and the test captures.
#include "platform/core/Log.h"

#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

struct LogState {
  LogLevel consoleLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  // Borrowed pointers: a capture adds itself when built and takes itself out when destroyed, so
  // none is left dangling.
  std::vector<LogCapture*> captures;
};

LogState& State() {
  // Built on first use, so code that logs while other statics are still being constructed finds it
  // ready.
  static LogState state;
  return state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
  if (s.file) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(s.file, "[%s] %.*s\n", LevelTag(level), static_cast<int>(text.size()), text.data());
    // Flushed line by line, so what was logged is already out if the process aborts.
    std::fflush(s.file);
  }
  // One live capture silences standard error at any level. The comparison relies on the enum's
  // order: with the level at Warning, Info is dropped and Exception passes.
  if (s.captures.empty() && level >= s.consoleLevel) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelTag(level), static_cast<int>(text.size()), text.data());
  }
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  // The old file is closed first, so a failed open leaves no file at all, not the previous one.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& caps = State().captures;
  for (auto it = caps.begin(); it != caps.end(); ++it) {
    // Searched by address, since captures need not end in the reverse order of their creation.
    if (*it == this) {
      caps.erase(it);
      break;
    }
  }
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const LogLine& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  for (const LogLine& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

namespace detail {
void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  // Goes straight to standard error, so a live capture cannot hide the message before the abort.
  std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", condition, message, file, line);
  std::abort();
}
}  // namespace detail

}  // namespace engine
