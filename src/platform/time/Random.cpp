// PCG32 (O'Neill): small state, good statistics, the same sequence on every platform.
#include "platform/time/Random.h"

#include "platform/core/Running.h"

namespace engine {

void RandomGenerator::Seed(uint64_t seed) {
  state_ = 0;
  increment_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t RandomGenerator::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rot) | (xorShifted << ((-rot) & 31u));
}

RandomGenerator& RandomGenerator::Current() { return Running<RandomGenerator>::Get(); }

double RandomGenerator::NextDouble() { return NextU32() * (1.0 / 4294967296.0); }

void Random::InitState(uint64_t seed) { RandomGenerator::Current().Seed(seed); }

float Random::Range(float min, float max) {
  // 2^32 - 1 in the divisor makes both ends reachable.
  double u = RandomGenerator::Current().NextU32() / 4294967295.0;
  return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * u);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  uint64_t r = RandomGenerator::Current().NextU32() % span;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
