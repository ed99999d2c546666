// Our frame beside the bare physics under it. A match is played once to record its bodies
// (bench/support/bare_world.h); each iteration then plays the same match again through the
// runtime, twice (once with no clock reads in the frame, for the frame; once with the physics
// and pilot timed), and steps the recorded bodies in a Bullet world set up as ours with nothing
// around it. The ratios say what the runtime, our physics layer and the game cost on top of
// Bullet itself:
//   frame_ratio    our frame (game logic, physics, pilot, UI; no drawing) / bare steps
//   frame_ratio_no_pilot  the same, less the pilot's own time
//   physics_ratio  our physics step (sync, Bullet, contact and trigger events) / bare step
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/bare_world.h"
#include "bench/support/clocks.h"
#include "bench/support/match_run.h"

namespace zd::bench {
namespace {

// Beside the median: the best and worst of the repetitions, as a busy machine only slows runs.
double minOf(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
double maxOf(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

constexpr long kLoadFrames = 2;  // building the scene and starting it: not play
constexpr std::uint64_t kSeed = 1;

struct Recorded {
  Recording rec;
  long frames = 0;
};

Recorded record(int level) {
  MatchOptions o;
  o.level = level;
  o.seed = kSeed;
  MatchRun run(o);
  Recorded out;
  {
    BodyRecorder recorder(run);
    while (run.frame()) {
    }
    out.rec = std::move(recorder.recording());
  }
  out.frames = run.frames();
  return out;
}

void compare(benchmark::State& state, int level) {
  static std::unique_ptr<Recorded> football, tennis;
  auto& slot = level == 5 ? football : tennis;
  if (!slot) slot = std::make_unique<Recorded>(record(level));
  const Recorded& r = *slot;
  const Recording& rec = r.rec;
  std::size_t firstPlayStep = 0;
  while (firstPlayStep < rec.frame.size() && rec.frame[firstPlayStep] <= kLoadFrames)
    ++firstPlayStep;
  const double playSteps = static_cast<double>(rec.dt.size() - firstPlayStep);

  // How closely the bare world follows the match: the mean and the 95th percentile of the
  // worst body's distance from where it was in the match, over the steps of play.
  std::vector<double> drift;
  {
    BareWorld bare(rec);
    for (std::size_t i = 0; i < bare.steps(); ++i) {
      bare.step(i);
      if (i >= firstPlayStep) drift.push_back(bare.drift(i));
    }
  }
  double driftMean = 0;
  for (double d : drift) driftMean += d;
  driftMean /= static_cast<double>(std::max<std::size_t>(1, drift.size()));
  state.counters["drift_mean_m"] = driftMean;
  state.counters["drift_p95_m"] = percentile(drift, 0.95);

  double oursCpu = 0, oursPhysics = 0, oursPilot = 0, bareCpu = 0, bareWall = 0;
  long oursFrames = 0, oursSteps = 0, mismatched = 0, iterations = 0;
  int bareObjects = 0;
  for (auto _ : state) {
    // Ours: the match through the runtime, as the app plays it, no clock read in the frame.
    {
      MatchOptions o;
      o.level = level;
      o.seed = kSeed;
      o.timers = false;
      MatchRun run(o);
      for (long i = 0; i < kLoadFrames; ++i) run.frame();
      std::int64_t c0 = threadCpuNs();
      while (run.frame()) {
      }
      oursCpu += static_cast<double>(threadCpuNs() - c0);
      oursFrames += run.frames() - kLoadFrames;
      mismatched += run.frames() != r.frames ? 1 : 0;
    }
    // Again with the physics step and the pilot timed.
    {
      MatchOptions o;
      o.level = level;
      o.seed = kSeed;
      MatchRun run(o);
      for (long i = 0; i < kLoadFrames; ++i) run.frame();
      run.clearTimers();
      while (run.frame()) {
      }
      oursPhysics += static_cast<double>(run.world().ns);
      oursPilot += static_cast<double>(run.pilotNs());
      oursSteps += run.world().steps;
      mismatched += run.frames() != r.frames ? 1 : 0;
    }
    // Bare: the recorded bodies, stepped in a Bullet world set up as ours.
    {
      BareWorld bare(rec);
      std::size_t i = 0;
      for (; i < firstPlayStep; ++i) bare.step(i);
      std::int64_t c0 = threadCpuNs(), w0 = wallNs();
      for (; i < bare.steps(); ++i) bare.step(i);
      bareCpu += static_cast<double>(threadCpuNs() - c0);
      bareWall += static_cast<double>(wallNs() - w0);
      bareObjects = bare.objectCount();
    }
    ++iterations;
  }
  double n = static_cast<double>(std::max(1L, iterations));
  double frames = static_cast<double>(std::max(1L, oursFrames));
  state.counters["frames"] = static_cast<double>(oursFrames) / n;
  state.counters["steps"] = playSteps;
  state.counters["bodies_recorded"] = static_cast<double>(rec.bodies.size());
  state.counters["bodies_in_world_max"] = rec.maxInWorld;
  state.counters["bodies_at_end"] = bareObjects;
  state.counters["interventions"] = static_cast<double>(rec.interventions);
  state.counters["replay_mismatch"] = static_cast<double>(mismatched);
  state.counters["ours_frame_us"] = oursCpu / 1e3 / frames;
  state.counters["bare_frame_us"] = bareCpu / 1e3 / frames;
  state.counters["frame_ratio"] = oursCpu / bareCpu;
  state.counters["frame_ratio_no_pilot"] = (oursCpu - oursPilot) / bareCpu;
  state.counters["ours_step_us"] = oursPhysics / 1e3 / static_cast<double>(std::max(1L, oursSteps));
  state.counters["bare_step_us"] = bareWall / 1e3 / (playSteps * n);
  state.counters["physics_ratio"] =
      (oursPhysics / static_cast<double>(std::max(1L, oursSteps))) / (bareWall / (playSteps * n));
}

void BM_FootballOursVsBare(benchmark::State& state) { compare(state, 5); }
void BM_TennisOursVsBare(benchmark::State& state) { compare(state, 4); }

BENCHMARK(BM_FootballOursVsBare)->Iterations(20)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);
BENCHMARK(BM_TennisOursVsBare)->Iterations(3)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);

}  // namespace
}  // namespace zd::bench

BENCHMARK_MAIN();
