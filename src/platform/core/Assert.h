// The project's one assertion macro, for programmer mistakes (never for bad data).
#pragma once

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace engine::detail

#define SS_ASSERT(condition, message)                                                          \
  do {                                                                                         \
    if (!(condition)) ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
