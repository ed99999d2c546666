// Whole headless matches played by the pilot, as `zandrivo --headless --level N --autoplay
// --until-end` plays them: how much faster than real time they run, what one frame costs
// (game logic and physics, nothing drawn) and where it goes, and the heap allocations of the
// frames of play.
//
//   bench_match_bench                      the benchmarks
//   bench_match_bench --sites              also name the places that allocate in play
//   bench_match_bench --level N            also count the allocations of level N's matches
//   bench_match_bench --peak-of CMD ARGS   runs CMD in a fresh process, prints its peak memory
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/support/alloc_count.h"
#include "bench/support/clocks.h"
#include "bench/support/match_run.h"
#include "bench/support/symbols.h"
#include "platform/ui/ui_tree.h"

namespace zd::bench {
namespace {

// Beside the median: the best and worst of the repetitions, as a busy machine only slows runs.
double minOf(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
double maxOf(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

constexpr int kFootballLevel = 5;
constexpr int kTennisLevel = 4;
// Frames that build the scene and start its components; play is measured after them.
constexpr long kLoadFrames = 2;
bool gSites = false;

// What every walk over the open scenes goes through.
void countScene(benchmark::State& state, Runtime& rt) {
  double objects = 0, components = 0;
  for (const auto& scene : rt.scenes().openScenes())
    for (const auto& o : scene->objects()) {
      objects += 1;
      components += static_cast<double>(o->components().size());
    }
  state.counters["objects"] = objects;
  state.counters["components"] = components;
}

// One match per iteration, seeds 1, 2, ...: the pilot plays each a little differently. Without
// timers the frame reads no clock of ours (the play figures); with them it reads about thirty
// (where the frame goes).
void playMatches(benchmark::State& state, int level, bool timers = true) {
  double playCpuNs = 0, playWallNs = 0, loadWallNs = 0, gameSeconds = 0;
  double pilotNs = 0, moduleNs = 0, uiNs = 0, physicsNs = 0;
  long playFrames = 0, steps = 0, matches = 0, won = 0;
  std::vector<double> frameUs;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    MatchOptions o;
    o.level = level;
    o.seed = seed++;
    o.timers = timers;
    auto run = std::make_unique<MatchRun>(o);
    if (!run->ok()) {
      state.SkipWithError("level is locked");
      return;
    }
    state.ResumeTiming();
    std::int64_t t0 = wallNs();
    for (long i = 0; i < kLoadFrames; ++i) run->frame();
    loadWallNs += static_cast<double>(wallNs() - t0);
    if (matches == 0) countScene(state, run->runtime());
    run->clearTimers();
    std::int64_t c0 = threadCpuNs(), w0 = wallNs(), last = w0;
    long f0 = run->frames();
    if (timers) {
      while (run->frame()) {
        std::int64_t now = wallNs();
        frameUs.push_back(static_cast<double>(now - last) / 1e3);
        last = now;
      }
    } else {
      while (run->frame()) {
      }
    }
    playCpuNs += static_cast<double>(threadCpuNs() - c0);
    playWallNs += static_cast<double>(wallNs() - w0);
    long n = run->frames() - f0;
    playFrames += n;
    gameSeconds += static_cast<double>(n) * run->dt();
    pilotNs += static_cast<double>(run->pilotNs());
    moduleNs += static_cast<double>(run->modulesNs());
    uiNs += static_cast<double>(run->uiNs());
    physicsNs += static_cast<double>(run->world().ns);
    steps += run->world().steps;
    ++matches;
    won += run->outcome() == MatchOutcome::Won ? 1 : 0;
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  double frames = static_cast<double>(std::max(1L, playFrames));
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["won"] = static_cast<double>(won);
  state.counters["game_s"] = gameSeconds;
  state.counters["realtime_x"] = gameSeconds / (playWallNs / 1e9);
  state.counters["realtime_x_cpu"] = gameSeconds / (playCpuNs / 1e9);
  state.counters["load_ms"] = loadWallNs / 1e6 / static_cast<double>(std::max(1L, matches));
  state.counters["frame_cpu_us"] = playCpuNs / 1e3 / frames;
  state.counters["frame_p50_us"] = percentile(frameUs, 0.5);
  state.counters["frame_p99_us"] = percentile(frameUs, 0.99);
  state.counters["frame_max_us"] = percentile(frameUs, 1.0);
  state.counters["budget_pct"] = playCpuNs / 1e3 / frames / (1e6 / 60.0) * 100.0;
  state.counters["pilot_us"] = pilotNs / 1e3 / frames;
  // The pilot stands in for a person, whose input costs nothing; what the game costs alone.
  state.counters["frame_cpu_no_pilot_us"] = (playCpuNs - pilotNs) / 1e3 / frames;
  state.counters["realtime_x_no_pilot"] = gameSeconds / ((playWallNs - pilotNs) / 1e9);
  state.counters["ui_us"] = uiNs / 1e3 / frames;
  state.counters["other_modules_us"] = (moduleNs - uiNs) / 1e3 / frames;
  state.counters["physics_us"] = physicsNs / 1e3 / frames;
  state.counters["steps_per_frame"] = static_cast<double>(steps) / frames;
  state.counters["rest_us"] =
      (playWallNs - pilotNs - moduleNs - physicsNs) / 1e3 / frames;  // game logic, runtime
}

void BM_FootballMatch(benchmark::State& state) { playMatches(state, kFootballLevel); }
void BM_FootballPlay(benchmark::State& state) { playMatches(state, kFootballLevel, false); }
void BM_Football17Play(benchmark::State& state) { playMatches(state, 17, false); }
void BM_TennisPlay(benchmark::State& state) { playMatches(state, kTennisLevel, false); }

// One walk of the UI tree in a football match under way; the pilot and the UI module each
// walk it every frame.
void BM_UiWalkInFootballMatch(benchmark::State& state) {
  MatchOptions o;
  o.level = kFootballLevel;
  MatchRun run(o);
  for (int i = 0; i < 120; ++i) run.frame();
  std::vector<UiDrawItem> items;
  for (auto _ : state) {
    UiTree::collect(items);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["shown_elements"] = static_cast<double>(items.size());
  countScene(state, run.runtime());
}
void BM_TennisMatch(benchmark::State& state) { playMatches(state, kTennisLevel); }

// --- allocations in play

struct SiteStats {
  long count = 0;
  std::size_t bytes = 0;
  long firstFrame = 0, lastFrame = 0;
  std::map<long, int> frames;
};

bool isAllocatorFrame(const std::string& m) {
  static const char* const skip[] = {"_ZN2zd5bench5alloc",
                                     "_Znwm",
                                     "_Znam",
                                     "_ZnwmRKSt9nothrow",
                                     "_ZnamRKSt9nothrow",
                                     "_ZnwmSt11align_val_t",
                                     "_ZnamSt11align_val_t",
                                     "btAlignedAllocInternal",
                                     "_ZN2zd12bulletBlocks",
                                     "_Z22btAlignedAllocInternal",
                                     "backtrace"};
  for (const char* s : skip)
    if (m.compare(0, std::strlen(s), s) == 0) return true;
  return m.empty();
}

// A site started a task when a coroutine ramp or Component::startTask is on its stack: the
// place of that frame, or -1.
int taskStartFrame(const Symbols& sym, const alloc::Site& s) {
  for (int i = 0; i < s.depth; ++i) {
    if (sym.isCoroutineRamp(s.pcs[i])) return i;
    if (sym.mangled(s.pcs[i]).rfind("_ZN2zd9Component9startTask", 0) == 0) return i;
  }
  return -1;
}

std::string describe(const Symbols& sym, const alloc::Site& s, int shown) {
  std::string out;
  int n = 0;
  for (int i = 0; i < s.depth && n < shown; ++i) {
    std::string m = sym.mangled(s.pcs[i]);
    if (isAllocatorFrame(m) && n == 0) continue;
    std::string name = sym.name(s.pcs[i]);
    if (name.size() > 110) name = name.substr(0, 107) + "...";
    out += (n ? "\n      <- " : "") + name;
    ++n;
  }
  return out;
}

// Last of the modules, so the build of the scene and the other modules' own scene-change
// work stay outside the count.
class CountFromSceneOpen : public FrameModule {
 public:
  void sceneChanged() override { alloc::start(); }
};

void countAllocations(benchmark::State& state, int level) {
  long frames = 0, taskStart = 0, others = 0, framesWithOthers = 0, maxInFrame = 0, matches = 0;
  long startFrame = 0;
  static Symbols sym;
  std::map<std::string, SiteStats> sites;
  std::map<std::string, long> starts;  // allocations of task starts, by the task started
  std::uint64_t seed = 1;
  for (auto _ : state) {
    MatchOptions o;
    o.level = level;
    o.seed = seed++;
    o.diskStore = true;  // its saves run in the frame as a player's do
    MatchRun run(o);
    // The frame that opens the scene finishes its build: the components' starts. Shown apart,
    // from the moment the scene is open; every frame after it is play.
    CountFromSceneOpen fromOpen;
    run.runtime().addModule(&fromOpen);
    long before = alloc::gCount;
    bool more = run.frame();
    alloc::stop();
    startFrame += alloc::gCount - before;
    while (more) {
      alloc::clearSites();
      alloc::gRecordSites = true;
      alloc::gFrame = run.frames() + 1;
      alloc::start();
      more = run.frame();
      alloc::stop();
      alloc::gRecordSites = false;
      ++frames;
      long inFrame = 0;
      for (int i = 0; i < alloc::gSiteCount; ++i) {
        const alloc::Site& s = alloc::gSites[i];
        // Task starts count like any other allocation; they are also told apart by task.
        if (int at = taskStartFrame(sym, s); at >= 0) {
          ++taskStart;
          if (gSites) ++starts[sym.name(s.pcs[at])];
        }
        ++inFrame;
        if (!gSites) continue;
        SiteStats& st = sites[describe(sym, s, 5)];
        if (st.count == 0) st.firstFrame = s.frame;
        ++st.count;
        st.bytes += s.bytes;
        st.lastFrame = s.frame;
        ++st.frames[s.frame];
      }
      inFrame += alloc::gSitesDropped;
      others += inFrame;
      framesWithOthers += inFrame > 0 ? 1 : 0;
      maxInFrame = std::max(maxInFrame, inFrame);
    }
    ++matches;
  }
  double f = static_cast<double>(std::max(1L, frames));
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(others) / f;
  state.counters["frames_with_allocs"] = static_cast<double>(framesWithOthers);
  state.counters["max_allocs_in_frame"] = static_cast<double>(maxInFrame);
  state.counters["task_start_allocs"] = static_cast<double>(taskStart);
  state.counters["opening_frame_allocs"] =
      static_cast<double>(startFrame) / static_cast<double>(std::max(1L, matches));
  static std::set<int> printed;  // once per level, not once per repetition
  if (!gSites || sites.empty() || !printed.insert(level).second) return;
  std::vector<std::pair<std::string, SiteStats>> sorted(sites.begin(), sites.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
  std::printf("\nallocating sites in play, level %d:\n", level);
  for (const auto& [where, st] : sorted)
    std::printf("  %ld allocations (%zu bytes) in %zu frames, frames %ld..%ld\n      %s\n",
                st.count, st.bytes, st.frames.size(), st.firstFrame, st.lastFrame, where.c_str());
  std::printf("of those, task starts, level %d (allocations, by task):\n", level);
  for (const auto& [task, count] : starts) std::printf("  %6ld  %s\n", count, task.c_str());
}

void BM_FootballAllocations(benchmark::State& state) { countAllocations(state, kFootballLevel); }
void BM_LevelAllocations(benchmark::State& state, int level) { countAllocations(state, level); }
void BM_TennisAllocations(benchmark::State& state) { countAllocations(state, kTennisLevel); }

BENCHMARK(BM_FootballMatch)->Iterations(20)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);
BENCHMARK(BM_TennisMatch)->Iterations(3)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);
BENCHMARK(BM_FootballPlay)->Iterations(20)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);
BENCHMARK(BM_Football17Play)->Iterations(20)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);
BENCHMARK(BM_TennisPlay)->Iterations(3)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);
BENCHMARK(BM_UiWalkInFootballMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FootballAllocations)->Iterations(5)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);
BENCHMARK(BM_TennisAllocations)->Iterations(1)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);

// Peak resident memory of a command run in a fresh process, from the kernel's own account.
int peakOf(char** argv) {
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) < 0) {
    std::perror("wait4");
    return 2;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "peak-of: %s did not exit cleanly (status %d)\n", argv[0], status);
    return 2;
  }
  std::printf("peak_rss_kib %ld\n", ru.ru_maxrss);
  return 0;
}

}  // namespace
}  // namespace zd::bench

int main(int argc, char** argv) {
  zd::bench::alloc::install();
  if (argc >= 3 && std::strcmp(argv[1], "--peak-of") == 0) return zd::bench::peakOf(argv + 2);
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sites") == 0) {
      zd::bench::gSites = true;
      continue;
    }
    if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
      int level = std::atoi(argv[++i]);
      benchmark::RegisterBenchmark(("BM_Level" + std::to_string(level) + "Allocations").c_str(),
                                   zd::bench::BM_LevelAllocations, level)
          ->Iterations(3)
          ->Unit(benchmark::kMillisecond);
      continue;
    }
    args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
