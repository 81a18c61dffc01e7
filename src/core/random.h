#pragma once
// The engine's random generator: a small linear congruential generator with 15-bit results,
// seeded at start-up (headless: --seed) so runs repeat.
#include <cstdint>

namespace talemill {

struct RandomGenerator {
  uint32_t state = 1;
};

inline void SeedRandom(RandomGenerator& g, uint32_t seed) { g.state = seed; }

// 0 ... 32767.
inline int NextRandom(RandomGenerator& g) {
  g.state = g.state * 214013u + 2531011u;
  return static_cast<int>((g.state >> 16) & 0x7FFF);
}

}  // namespace talemill
