// The pilot plays whole football levels through the pointer alone, as a person would.
#include <gtest/gtest.h>

#include "game/football/football_scene_fixture.h"
#include "pilot/pilot_random.h"

namespace zd::test {
namespace {

// Plays whole football levels with the pilot from fixed seeds and counts the wins; play tears the
// runtime down and resets shared state first, so that one match does not colour the next.
class FootballPilotTest : public FootballScene {
 protected:
  MatchOutcome play(int level, std::uint64_t seed) {
    rt.shutdown();
    resetClassWide();
    Time::reset();
    Input::reset();
    input.release();
    pilot.pilot = FootballPilot{};
    pilot.on = true;
    // Both generators are seeded before the level opens, so draws made while it opens follow the
    // seed too.
    Random::seed(seed);
    PilotRandom::seed(seed);
    openLevel(level);
    return playToEnd(600);
  }
};

TEST_F(FootballPilotTest, WinsTheFirstFootballLevelForMostSeeds) {
  int won = 0;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) won += play(2, seed) == MatchOutcome::Won;
  EXPECT_GE(won, 7);
}

TEST_F(FootballPilotTest, EveryReachableFootballLevelCanBeWon) {
  for (int level : {5, 8, 11, 14, 17, 20}) {
    bool won = false;
    for (std::uint64_t seed = 1; seed <= 8 && !won; ++seed)
      won = play(level, seed) == MatchOutcome::Won;
    EXPECT_TRUE(won) << "level " << level;
  }
}

}  // namespace
}  // namespace zd::test
