// Size classes of 64 bytes up to 2 KiB, each a list threaded through its free frames.
#include "platform/motion/detail/RoutineFrames.h"

#include <array>
#include <new>

namespace engine {

namespace {

constexpr size_t kClassBytes = 64;
constexpr size_t kClasses = 32;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuse = false;
#else
constexpr bool kReuse = true;
#endif

struct FreeFrame {
  FreeFrame* next;
};

// Classes kept ready by Keep: frames up to 512 bytes, which most routines fit.
constexpr size_t kKeptClasses = 8;

// Per thread, so frames need no lock; a frame ended on another thread joins that thread's list.
thread_local std::array<FreeFrame*, kClasses> freeFrames{};
thread_local std::array<size_t, kClasses> freeCounts{};

// The class of a frame of `size` bytes, or kClasses when it is too large for one.
size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kClassBytes; }

}  // namespace

void* RoutineFrames::Take(size_t size) {
  size_t sizeClass = ClassOf(size);
  if (!kReuse || sizeClass >= kClasses) return ::operator new(size);
  if (FreeFrame* frame = freeFrames[sizeClass]) {
    freeFrames[sizeClass] = frame->next;
    --freeCounts[sizeClass];
    return frame;
  }
  return ::operator new((sizeClass + 1) * kClassBytes);
}

void RoutineFrames::Give(void* frame, size_t size) noexcept {
  size_t sizeClass = ClassOf(size);
  if (!kReuse || sizeClass >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* free = static_cast<FreeFrame*>(frame);
  free->next = freeFrames[sizeClass];
  freeFrames[sizeClass] = free;
  ++freeCounts[sizeClass];
}

void RoutineFrames::Keep(size_t perClass) {
  if (!kReuse) return;
  for (size_t sizeClass = 0; sizeClass < kKeptClasses; ++sizeClass) {
    while (freeCounts[sizeClass] < perClass) {
      const size_t bytes = (sizeClass + 1) * kClassBytes;
      Give(::operator new(bytes), bytes);
    }
  }
}

}  // namespace engine
