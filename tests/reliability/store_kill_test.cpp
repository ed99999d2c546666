// The real game, playing through its menus and matches, is killed at random moments; its progress
// must come through.
//
// What counts as written: while the game plays, this test reads progress.db from outside as
// another program would. Whatever such a reader saw was committed by a frame that had ended, so
// it must all be there after the kill. The game climbs the ladder as it wins ("SavedQuest" and the
// milestones only grow), so a lost save shows as a value going back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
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

struct Lane {
  int kills = 0;
  int endedFirst = 0;     // runs that ended before their kill came
  int sawChange = 0;      // rounds in which the reader saw a new commit before the kill
  int savedSome = 0;      // rounds whose kill left more progress than the round began with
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
    test::Child game({"--headless", "--autoplay", "--data-dir", dir->str(), "--seed",
                      std::to_string(rng())},
                     dir->file("run"));
    Values seen = known;
    bool changed = false;
    const auto killAt = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < killAt && !game.poll()) {
      if (auto now = test::readProgress(db)) {
        if (std::string why = lostFrom(seen, *now); !why.empty()) {
          lane.faults.push_back(where + "a reader saw " + why);
          return;
        }
        changed = changed || *now != seen;
        seen = std::move(*now);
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

TEST(StoreKill, ProgressSurvivesTwoHundredKillsOfAPlayingGame) {
  constexpr int kLanes = 8;
  constexpr int kKillsPerLane = 25;
  const std::uint32_t seed = std::random_device{}();
  std::vector<Lane> lanes(kLanes);
  std::vector<std::thread> threads;
  for (int i = 0; i < kLanes; ++i)
    threads.emplace_back(playAndKill, i, kKillsPerLane, seed + static_cast<std::uint32_t>(i),
                         std::ref(lanes[i]));
  for (auto& t : threads) t.join();

  int kills = 0, endedFirst = 0, sawChange = 0, savedSome = 0;
  for (const Lane& lane : lanes) {
    kills += lane.kills;
    endedFirst += lane.endedFirst;
    sawChange += lane.sawChange;
    savedSome += lane.savedSome;
    for (const std::string& f : lane.faults) ADD_FAILURE() << f << " [seed " << seed << "]";
  }
  std::printf(
      "kills survived: %d; runs that ended first: %d; killed runs that had saved progress: %d, "
      "with a save seen by the reader: %d\n",
      kills, endedFirst, savedSome, sawChange);
  EXPECT_EQ(kills, kLanes * kKillsPerLane);
  // A game that saved only at its end would leave the reader nothing to see before the kills.
  // Slow builds (sanitizers) save less before the kills; none at all would be the fault.
  EXPECT_GE(savedSome, kills / 20) << "the game should save while it plays";
}

// After all that, a store left by a kill still lets the next start play a match to its end.
TEST(StoreKill, TheNextStartPlaysOnAfterAKillMidMatch) {
  test::ScratchDir dir("zd-kill");
  for (int round = 0; round < 3; ++round) {
    test::Child game({"--headless", "--level", "0", "--autoplay", "--data-dir", dir.str(),
                      "--seed", std::to_string(round)},
                     dir.file("run"));
    std::this_thread::sleep_for(60ms);
    game.kill();
    game.wait();
  }
  const test::Run run = test::runBinary({"--headless", "--level", "0", "--autoplay",
                                         "--until-end", "--data-dir", dir.str(), "--seed", "9"},
                                        dir.file("last"));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.out.find("match: won") != std::string::npos ||
              run.out.find("match: lost") != std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(test::integrityCheck(dir.file("progress.db")), "ok");
}

}  // namespace
}  // namespace zd
