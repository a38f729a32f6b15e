// Storage for routine frames, kept for reuse: a routine's frame goes back to a free list of its
// size class when the routine ends, and the next routine of that size takes it, so routines that
// start again and again (a delayed return to a pool, a recurring schedule) allocate nothing
// once the game has run a while. Frames larger than the largest class come from the heap.
// Under AddressSanitizer every frame comes from the heap, so a frame used after its end is
// still caught.
#pragma once

#include <cstddef>

namespace engine {

class RoutineFrames {
 public:
  static void* Take(size_t size);
  static void Give(void* frame, size_t size) noexcept;
  // Puts frames aside until each of the smaller size classes (the common routines') has
  // `perClass` free ones on this thread, so the first routines of a run allocate nothing either.
  static void Keep(size_t perClass);
};

}  // namespace engine
