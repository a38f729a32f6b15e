// The shared uniform random generator (PCG32), seedable so that runs and tests repeat.
// The game itself never seeds it; the command line and tests may.
#pragma once

#include <cstdint>

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  // The running engine's generator, the one Random draws from; asserts that an engine is running.
  static RandomGenerator& Current();

  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [0, 1).
  double NextDouble();

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

class Random {
 public:
  static void InitState(uint64_t seed);
  // A float uniform in [min, max], both ends included.
  static float Range(float min, float max);
  // An int uniform in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A float uniform in [0, 1].
  static float Value();
};

}  // namespace engine
