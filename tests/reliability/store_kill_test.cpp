// The real game, playing through its menus and matches, is killed at random moments, and at every
// step of moving a damaged store aside and of copying the log into the main file; its progress
// must come through.
//
// What counts as written: while the game plays, this test reads progress.db from outside as
// another program would. Whatever such a reader saw was committed by a frame that had ended, so
// it must all be there after the kill. The game climbs the ladder as it wins ("SavedQuest" and the
// milestones only grow), so a lost save shows as a value going back. A finished match must also
// reach progress.db itself, so a copy of that file alone (a backup that leaves the log out) holds
// it.
//
// ZD_KILLS sets how many random kills the lanes deal out (scripts/killtest runs many more).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "reliability/child_process.h"
#include "reliability/store_reader.h"

namespace zd {
namespace {

using namespace std::chrono_literals;
using test::Values;

// Keys that only ever go up while matches are played: the ladder, its milestones, unlocked
// characters and skins.
bool onlyGrows(const std::string& key) {
  static const std::regex sideKey("Side[0-9]+Type[0-9]+(Tex[0-9]+)?");
  return key == "SavedQuest" || key == "InAppUnlocked" || key == "EnemySideStatus" ||
         key == "UnlockSecondPlayer" || key == "UnlockSecondEnemy" ||
         std::regex_match(key, sideKey);
}

// What `now` must keep of an earlier committed state `then`.
std::string lostFrom(const Values& then, const Values& now) {
  for (const auto& [key, value] : then) {
    auto it = now.find(key);
    if (it == now.end()) return "\"" + key + "\" vanished";
    if (onlyGrows(key) && it->second < value)
      return "\"" + key + "\" went back from " + std::to_string(value) + " to " +
             std::to_string(it->second);
  }
  return "";
}

std::string outOfRange(const Values& v) {
  auto get = [&](const char* k) {
    auto it = v.find(k);
    return it == v.end() ? 0 : it->second;
  };
  if (get("SavedQuest") < 0 || get("SavedQuest") > 20) return "SavedQuest out of range";
  if (get("Mode") < 0 || get("Mode") > 1) return "Mode out of range";
  if (get("levelKey") < 0 || get("levelKey") > get("SavedQuest")) return "levelKey out of range";
  if (get("failcount") < 0 || get("failcount") > 2) return "failcount out of range";
  return "";
}

std::string describe(const Values& v) {
  std::string s;
  for (const auto& [k, x] : v) s += k + "=" + std::to_string(x) + " ";
  return s;
}

int savedQuest(const Values& v) {
  auto it = v.find("SavedQuest");
  return it == v.end() ? 0 : it->second;
}

// progress.db copied on its own and read as a backup would be; nothing when it holds no store.
std::optional<Values> mainFileAlone(const test::ScratchDir& dir) {
  const std::string alone = dir.file("alone");
  std::error_code ec;
  std::filesystem::remove_all(alone, ec);
  std::filesystem::create_directories(alone);
  std::filesystem::copy_file(dir.file("progress.db"), alone + "/progress.db", ec);
  if (ec || test::integrityCheck(alone + "/progress.db") != "ok") return std::nullopt;
  return test::readProgress(alone + "/progress.db");
}

// The checkpoint runs off the frame, right after a match's last save: give it this long.
constexpr auto kCheckpointTime = std::chrono::milliseconds(1000);

struct Lane {
  int kills = 0;
  int mainChecked = 0;  // kills after which progress.db alone had finished matches to show
  int endedFirst = 0;   // runs that ended before their kill came
  int sawChange = 0;    // rounds in which the reader saw a new commit before the kill
  int savedSome = 0;    // rounds whose kill left more progress than the round began with
  std::vector<std::string> faults;
};

// One player's installation, killed `wanted` times; starts over from nothing now and then so
// kills also land while a new file is being made.
void playAndKill(int id, int wanted, std::uint32_t seed, Lane& lane) {
  std::mt19937 rng(seed);
  std::unique_ptr<test::ScratchDir> dir;
  Values known;  // committed and seen: must survive every later kill
  int attempts = 0, freshAt = 0;
  while (lane.kills < wanted && lane.faults.empty() && ++attempts < wanted * 4) {
    if (!dir || lane.kills - freshAt >= 12) {
      dir = std::make_unique<test::ScratchDir>("zd-kill");
      known.clear();
      freshAt = lane.kills;
    }
    const std::string db = dir->file("progress.db");
    // A fifth of the kills come while the game starts and opens its store.
    const auto delay = std::chrono::milliseconds(rng() % 5 == 0 ? rng() % 30 : 30 + rng() % 1500);
    const std::string where = "lane " + std::to_string(id) + " kill " +
                              std::to_string(lane.kills + 1) + " (" +
                              std::to_string(delay.count()) + " ms): ";

    // The menu flow: main menu, level select, selection screen, matches, next level. It never
    // stops by itself within a kill's delay, however fast the game runs.
    test::Child game(
        {"--headless", "--autoplay", "--data-dir", dir->str(), "--seed", std::to_string(rng())},
        dir->file("run"));
    Values seen = known;
    bool changed = false;
    const auto killAt = std::chrono::steady_clock::now() + delay;
    // The ladder as the reader saw it long enough before the kill for its checkpoint to be done.
    int settledQuest = savedQuest(known);
    while (std::chrono::steady_clock::now() < killAt && !game.poll()) {
      const auto lookedAt = std::chrono::steady_clock::now();
      if (auto now = test::readProgress(db)) {
        if (std::string why = lostFrom(seen, *now); !why.empty()) {
          lane.faults.push_back(where + "a reader saw " + why);
          return;
        }
        changed = changed || *now != seen;
        seen = std::move(*now);
        if (lookedAt + kCheckpointTime <= killAt) settledQuest = savedQuest(seen);
      }
      std::this_thread::sleep_for(2ms);
    }
    if (auto ended = game.poll()) {
      // Too late: the run was over. What it saved must be there all the same.
      ++lane.endedFirst;
      const std::string err = game.err();
      if (test::exitCode(*ended) != 0 || !err.empty()) {
        lane.faults.push_back(where + "the match ended with status " +
                              std::to_string(test::exitCode(*ended)) + ": " + err);
        return;
      }
      if (auto now = test::readProgress(db)) {
        if (std::string why = lostFrom(seen, *now); !why.empty()) {
          lane.faults.push_back(where + "after the match " + why);
          return;
        }
        if (mainFileAlone(*dir) != now) {
          lane.faults.push_back(where + "after a clean exit progress.db alone is not the store");
          return;
        }
        known = *now;
      }
      continue;
    }
    game.kill();
    const int status = game.wait();
    if (test::exitCode(status) != -SIGKILL) {
      // It ended by itself between the last look and the kill.
      ++lane.endedFirst;
      if (test::exitCode(status) != 0) {
        lane.faults.push_back(where + "the game ended with status " +
                              std::to_string(test::exitCode(status)));
        return;
      }
      if (auto now = test::readProgress(db)) known = *now;
      continue;
    }
    ++lane.kills;
    if (changed) ++lane.sawChange;
    if (const std::string err = game.err(); !err.empty()) {
      lane.faults.push_back(where + "the game complained before the kill: " + err);
      return;
    }

    if (!std::filesystem::exists(db)) {
      if (!seen.empty()) lane.faults.push_back(where + "progress.db is gone");
      continue;  // killed before it made the file
    }
    const std::string verdict = test::integrityCheck(db);
    if (verdict != "ok") {
      lane.faults.push_back(where + "integrity check: " + verdict);
      return;
    }
    auto after = test::readProgress(db);
    if (!after) {
      // Killed between creating the file and its first commit: no table yet, nothing promised.
      if (seen.empty()) continue;
      lane.faults.push_back(where + "the store cannot be read after the kill");
      return;
    }
    std::string why = lostFrom(seen, *after);
    if (why.empty()) why = outOfRange(*after);
    if (!why.empty()) {
      lane.faults.push_back(where + why + "\n  seen:  " + describe(seen) +
                            "\n  after: " + describe(*after));
      return;
    }
    if (*after != known) ++lane.savedSome;
    if (settledQuest > 0) {
      ++lane.mainChecked;
      const auto alone = mainFileAlone(*dir);
      const int kept = alone ? savedQuest(*alone) : -1;
      if (kept < settledQuest) {
        lane.faults.push_back(where + "progress.db alone " +
                              (alone ? "has SavedQuest " + std::to_string(kept)
                                     : std::string("holds no sound store")) +
                              ", but SavedQuest was " + std::to_string(settledQuest) + " " +
                              std::to_string(kCheckpointTime.count()) + " ms before the kill");
        return;
      }
    }
    known = std::move(*after);
    for (const auto& e : std::filesystem::directory_iterator(dir->str()))
      if (e.path().filename().string().rfind("progress.db.corrupt", 0) == 0) {
        lane.faults.push_back(where + "the store was moved aside as damaged");
        return;
      }
  }
  if (lane.kills < wanted && lane.faults.empty())
    lane.faults.push_back("lane " + std::to_string(id) + ": only " + std::to_string(lane.kills) +
                          " kills landed in " + std::to_string(attempts) + " runs");
}

int killsWanted() {
  const char* given = std::getenv("ZD_KILLS");
  const int n = given ? std::atoi(given) : 0;
  return n > 0 ? n : 200;
}

TEST(StoreKill, ProgressSurvivesRandomKillsOfAPlayingGame) {
  constexpr int kLanes = 8;
  const int kKillsPerLane = (killsWanted() + kLanes - 1) / kLanes;
  const std::uint32_t seed = std::random_device{}();
  std::vector<Lane> lanes(kLanes);
  std::vector<std::thread> threads;
  for (int i = 0; i < kLanes; ++i)
    threads.emplace_back(playAndKill, i, kKillsPerLane, seed + static_cast<std::uint32_t>(i),
                         std::ref(lanes[i]));
  for (auto& t : threads) t.join();

  int kills = 0, endedFirst = 0, sawChange = 0, savedSome = 0, mainChecked = 0;
  for (const Lane& lane : lanes) {
    kills += lane.kills;
    endedFirst += lane.endedFirst;
    sawChange += lane.sawChange;
    savedSome += lane.savedSome;
    mainChecked += lane.mainChecked;
    for (const std::string& f : lane.faults) ADD_FAILURE() << f << " [seed " << seed << "]";
  }
  std::printf(
      "kills survived: %d; runs that ended first: %d; killed runs that had saved progress: %d, "
      "with a save seen by the reader: %d; kills after which progress.db alone held the "
      "finished matches: %d\n",
      kills, endedFirst, savedSome, sawChange, mainChecked);
  EXPECT_EQ(kills, kLanes * kKillsPerLane);
  // A game that saved only at its end would leave the reader nothing to see before the kills.
  // Slow builds (sanitizers) save less before the kills; none at all would be the fault.
  EXPECT_GE(savedSome, kills / 20) << "the game should save while it plays";
}

// After all that, a store left by a kill still lets the next start play a match to its end.
TEST(StoreKill, TheNextStartPlaysOnAfterAKillMidMatch) {
  test::ScratchDir dir("zd-kill");
  for (int round = 0; round < 3; ++round) {
    test::Child game({"--headless", "--level", "0", "--autoplay", "--data-dir", dir.str(), "--seed",
                      std::to_string(round)},
                     dir.file("run"));
    std::this_thread::sleep_for(60ms);
    game.kill();
    game.wait();
  }
  const test::Run run = test::runBinary({"--headless", "--level", "0", "--autoplay", "--until-end",
                                         "--data-dir", dir.str(), "--seed", "9"},
                                        dir.file("last"));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.out.find("match: won") != std::string::npos ||
              run.out.find("match: lost") != std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(test::integrityCheck(dir.file("progress.db")), "ok");
}

// The shim that kills the game at an exact step of its file work (kill_shim.c), for the child's
// environment.
std::vector<std::string> killAt(const char* on, int step) {
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  return {"LD_PRELOAD=" ZD_KILL_SHIM, std::string("ZD_KILL_ON=") + on,
          "ZD_KILL_AT=" + std::to_string(step),
          // A sanitizer's runtime would want to be loaded before the shim.
          "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0"};
}

void sqlExec(const std::string& path, const char* sql, bool keepLog) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A store whose last saves are in its log and whose main file then took damage.
void damagedStoreWithLog(const test::ScratchDir& dir) {
  const test::Run set = test::runBinary(
      {"store", "set", "SavedQuest", "4", "--data-dir", dir.str()}, dir.file("set"));
  ASSERT_EQ(set.code, 0) << set.err;
  sqlExec(dir.file("progress.db"), "PRAGMA journal_mode = WAL; UPDATE progress SET value = 5",
          true);
  std::string bytes = test::slurp(dir.file("progress.db"));
  for (std::size_t i = 0; i < 100; ++i) bytes[i] = 'Z';
  std::ofstream(dir.file("progress.db"), std::ios::binary | std::ios::trunc) << bytes;
}

// Killed at each link, rename and unlink of the store's files while a damaged one goes aside:
// the next start finishes the move and keeps the file and its log as they were.
TEST(StoreKill, AKillAtEveryStepOfAMoveAsideLosesNothing) {
  int killed = 0;
  for (int step = 1; step < 20; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    test::ScratchDir dir("zd-kill");
    damagedStoreWithLog(dir);
    const std::string main = test::slurp(dir.file("progress.db"));
    const std::string log = test::slurp(dir.file("progress.db-wal"));
    ASSERT_FALSE(log.empty());

    test::Child game({"--headless", "--frames", "3", "--data-dir", dir.str()}, dir.file("run"),
                     killAt("aside", step));
    ASSERT_TRUE(game.waitFor(std::chrono::seconds(60)));
    if (test::exitCode(game.wait()) != -SIGKILL) break;  // past the last step
    ++killed;

    const test::Run next = test::runBinary(
        {"--headless", "--level", "0", "--frames", "3", "--data-dir", dir.str()}, dir.file("next"));
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_LE(test::linesOf(next.err).size(), 1u) << next.err;
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir.str())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("progress.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        aside.push_back(e.path().string());
    }
    ASSERT_EQ(aside.size(), 1u) << "one damaged store, moved aside once";
    EXPECT_TRUE(test::slurp(aside[0]) == main) << "the damaged file changed";
    EXPECT_TRUE(test::slurp(aside[0] + "-wal") == log) << "its log was lost or changed";
    EXPECT_EQ(test::integrityCheck(dir.file("progress.db")), "ok");
  }
  std::printf("kills during a move-aside: %d\n", killed);
  EXPECT_GE(killed, 6) << "the main file, its log and its index: a link and an unlink each";
}

// Killed at each write into progress.db: with the log, those are the checkpoints (and making the
// file). Nothing committed is lost, and after the next start's exit the main file alone holds it.
// Clang links its sanitizer runtime into the game itself, and its write interceptors come before
// any preloaded library: the shim never sees the writes there.
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZD_WRITES_HIDDEN_FROM_SHIM 1
#endif
#endif

TEST(StoreKill, AKillAtEveryWriteOfACheckpointLosesNothing) {
#ifdef ZD_WRITES_HIDDEN_FROM_SHIM
  GTEST_SKIP() << "clang's sanitizer runtime intercepts the writes before the shim";
#endif
  int killed = 0;
  for (int step = 1; step < 12; ++step) {
    SCOPED_TRACE("killed at write " + std::to_string(step));
    test::ScratchDir dir("zd-kill");
    const std::string db = dir.file("progress.db");
    test::Child game(
        {"--headless", "--autoplay", "--data-dir", dir.str(), "--seed", std::to_string(step)},
        dir.file("run"), killAt("dbwrite", step));
    Values seen;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!game.poll() && std::chrono::steady_clock::now() < until) {
      if (auto now = test::readProgress(db)) {
        ASSERT_EQ(lostFrom(seen, *now), "");
        seen = std::move(*now);
      }
      std::this_thread::sleep_for(2ms);
    }
    if (!game.poll()) break;  // this many writes take longer than a test may wait
    ASSERT_EQ(test::exitCode(game.wait()), -SIGKILL) << game.err();
    ++killed;

    ASSERT_EQ(test::integrityCheck(db), "ok");
    const test::Run next =
        test::runBinary({"--headless", "--frames", "3", "--data-dir", dir.str()}, dir.file("next"));
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.err, "");
    const auto after = test::readProgress(db);
    ASSERT_TRUE(after);
    EXPECT_EQ(lostFrom(seen, *after), "");
    EXPECT_EQ(mainFileAlone(dir), after) << "progress.db alone after a clean exit";
  }
  std::printf("kills during a checkpoint: %d\n", killed);
  EXPECT_GE(killed, 6);
}

}  // namespace
}  // namespace zd
