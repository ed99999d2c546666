// The progress store's costs: a read (the match loop reads several keys every frame) beside a
// plain hash map, a frame that wrote ten keys and saved them, and a match end's frame, which
// also asks for a checkpoint.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// A store on the real disk, filled like a played-through game, removed afterwards.
class BenchStore {
 public:
  explicit BenchStore(bool syncFull = false)
      : dir_(fs::temp_directory_path() / ("zd-store-bench-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    zd::SqliteStoreOptions options;
    options.syncFull = syncFull;
    store_ = zd::SqliteStore::open(dir_.string(), options);
    for (const auto& [key, value] : keys()) store_->setInt(key, value);
    store_->flush();
  }
  ~BenchStore() {
    store_.reset();
    fs::remove_all(dir_);
  }
  zd::SqliteStore& operator*() { return *store_; }
  double logMegabytes() const {
    std::error_code ec;
    const auto size = fs::file_size(dir_ / "progress.db-wal", ec);
    return ec ? 0.0 : static_cast<double>(size) / (1024.0 * 1024.0);
  }
  zd::SqliteStore* operator->() { return store_.get(); }

  static std::vector<std::pair<std::string, int>> keys() {
    std::vector<std::pair<std::string, int>> k{
        {"SavedQuest", 12},   {"levelKey", 11},       {"Mode", 1},
        {"InAppUnlocked", 1}, {"EnemySideStatus", 1}, {"UnlockSecondPlayer", 1},
        {"TotalScore", 4000}, {"failcount", 1},       {"LevelKey", 0}};
    for (int n = 1; n <= 8; ++n) k.emplace_back("car" + std::to_string(n), n % 2);
    for (int n = 0; n <= 5; ++n) k.emplace_back("Tutorial" + std::to_string(n), 1);
    for (int side = 0; side < 2; ++side)
      for (int type = 0; type < 2; ++type) {
        const std::string base = "Side" + std::to_string(side) + "Type" + std::to_string(type);
        k.emplace_back(base, 1);
        k.emplace_back(base + "SelectedTex", 1);
        for (int tex = 0; tex < 3; ++tex) k.emplace_back(base + "Tex" + std::to_string(tex), 1);
      }
    return k;
  }

 private:
  fs::path dir_;
  std::unique_ptr<zd::SqliteStore> store_;
};

void BM_HashMapLookup(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (const auto& [key, value] : BenchStore::keys()) map.emplace(key, value);
  const std::string key = "levelKey";
  for (auto _ : state) benchmark::DoNotOptimize(map.find(key)->second);
}
BENCHMARK(BM_HashMapLookup);

void BM_StoreRead(benchmark::State& state) {
  BenchStore store;
  const std::uint64_t before = store->transactions();
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("levelKey"));
  if (store->transactions() != before) state.SkipWithError("a read touched SQLite");
}
BENCHMARK(BM_StoreRead);

void BM_StoreReadMissingKey(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("levelKey1"));
}
BENCHMARK(BM_StoreReadMissingKey);

void BM_FlushNothingDirty(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) store->flush();
}
BENCHMARK(BM_FlushNothingDirty);

// Arg 0: as shipped (synchronous=NORMAL); arg 1: synchronous=FULL, for comparison.
void BM_FrameOf10WritesThenFlush(benchmark::State& state) {
  BenchStore store(state.range(0) == 1);
  std::vector<std::string> keys;
  for (const auto& [key, value] : BenchStore::keys())
    if (keys.size() < 10) keys.push_back(key);
  const std::uint64_t before = store->transactions();
  double worstMs = 0;
  std::int64_t over2ms = 0;
  int value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& key : keys) store->setInt(key, ++value);
    store->flush();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    worstMs = std::max(worstMs, took.count());
    if (took.count() > 2.0) ++over2ms;
  }
  state.counters["transactions_per_frame"] =
      static_cast<double>(store->transactions() - before) / static_cast<double>(state.iterations());
  state.counters["worst_ms"] = worstMs;
  state.counters["frames_over_2ms"] = static_cast<double>(over2ms);
  // Stays near SQLite's 1000-page mark (about 4 MB) when the checkpoints keep up.
  state.counters["log_MB"] = store.logMegabytes();
  if (!store->saving()) state.SkipWithError("saving failed");
}
BENCHMARK(BM_FrameOf10WritesThenFlush)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// As in play: a frame saves ten keys, then idle frames follow (1 ms here, to keep the run short).
// Only the saving frame is timed.
void BM_SavingFrameAmongIdleFrames(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys;
  for (const auto& [key, value] : BenchStore::keys())
    if (keys.size() < 10) keys.push_back(key);
  double worstMs = 0;
  std::int64_t over2ms = 0;
  int value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& key : keys) store->setInt(key, ++value);
    store->flush();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    worstMs = std::max(worstMs, took.count() * 1000.0);
    if (took.count() > 0.002) ++over2ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  state.counters["worst_ms"] = worstMs;
  state.counters["frames_over_2ms"] = static_cast<double>(over2ms);
  state.counters["log_MB"] = store.logMegabytes();
}
BENCHMARK(BM_SavingFrameAmongIdleFrames)
    ->Iterations(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A match end: the frame saves ten keys and asks for a checkpoint, which runs on the store's
// thread while idle frames follow (20 ms here). Only the saving frame is timed: the checkpoint
// must not reach it.
void BM_MatchEndFrameWithCheckpoint(benchmark::State& state) {
  BenchStore store;
  std::vector<std::string> keys;
  for (const auto& [key, value] : BenchStore::keys())
    if (keys.size() < 10) keys.push_back(key);
  double worstMs = 0;
  int value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& key : keys) store->setInt(key, ++value);
    store->requestCheckpoint();
    store->flush();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    worstMs = std::max(worstMs, took.count() * 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  state.counters["worst_ms"] = worstMs;
  // The checkpoints keep the log from growing past a few frames.
  state.counters["log_MB"] = store.logMegabytes();
}
BENCHMARK(BM_MatchEndFrameWithCheckpoint)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
