#pragma once
// The pilot's own random numbers. It must never draw from the game's source: a replay runs
// without the pilot, and the game has to see the same numbers it saw while recording.
#include <cstdint>
#include <random>

namespace zd {

class PilotRandom {
 public:
  static void seed(std::uint64_t s) { engine().seed(s ^ 0x9E3779B97F4A7C15ull); }
  static float rangef(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(engine());
  }
  static float value() { return rangef(0.0f, 1.0f); }
  static int range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(engine());
  }
  static std::mt19937_64& engine() {
    static std::mt19937_64 e{777};
    return e;
  }
};

}  // namespace zd
