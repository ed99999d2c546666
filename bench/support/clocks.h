#pragma once
// Clocks and small statistics shared by the benches.
#include <time.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace zd::bench {

// Wall time, cheap enough to read around every frame.
inline std::int64_t wallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A clock for the short intervals read around every physics step: the processor's time-stamp
// counter where there is one (a read costs about 10 ns here, the steady clock's about 23 ns,
// and each interval holds about one read). Elsewhere it is the steady clock.
inline std::uint64_t stepTicks() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return static_cast<std::uint64_t>(wallNs());
#endif
}

// Nanoseconds per stepTicks() tick, measured once against the steady clock over 20 ms (both
// keep running while the thread waits, so a busy machine does not skew it).
inline double nsPerStepTick() {
  static const double f = [] {
    std::int64_t w0 = wallNs();
    std::uint64_t t0 = stepTicks();
    std::int64_t w1 = w0;
    while (w1 - w0 < 20000000) w1 = wallNs();
    std::uint64_t t1 = stepTicks();
    return t1 > t0 ? static_cast<double>(w1 - w0) / static_cast<double>(t1 - t0) : 1.0;
  }();
  return f;
}

// CPU time of this thread: other programs on a busy machine do not count against us.
inline std::int64_t threadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// q in [0, 1]; the vector is sorted in place.
inline double percentile(std::vector<double>& v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace zd::bench
