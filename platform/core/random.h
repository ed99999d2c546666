#pragma once
// Uniform random numbers from one seedable source, so a seed replays a match.
#include <cstdint>
#include <random>

namespace zd {

class Random {
 public:
  static void seed(std::uint64_t s) { engine().seed(s); }
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine());
  }
  // Float in [minInclusive, maxInclusive].
  static float rangef(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(engine());
  }
  static float value() { return rangef(0.0f, 1.0f); }
  static std::mt19937_64& engine() {
    static std::mt19937_64 e{12345};
    return e;
  }
};

}  // namespace zd
