// Recordings made with an earlier build replay to the same log and store, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using zd::test::slurp;

// Runs the program on each recording named in the list at the bottom and compares the log and
// store dump it writes with the recorded ones. The parameter is the base name shared by a .replay,
// a .log and a .store file. Output goes to a temporary directory that is wiped before and after
// each case.
class ReplayFixture : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The process id and the parameter in the name keep cases apart when several test processes
    // run at once.
    dir = fs::temp_directory_path() /
          ("zd_fixture_" + std::to_string(::getpid()) + "_" + GetParam());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(ReplayFixture, ReplaysToTheRecordedLogAndStore) {
  const fs::path fixtures = fs::path(ZD_SOURCE_DIR) / "tests" / "fixtures" / "replays";
  const std::string name = GetParam();
  const fs::path replay = fixtures / (name + ".replay");
  ASSERT_TRUE(fs::exists(replay)) << replay;
  auto run = zd::test::runZandrivo("--replay " + replay.string() + " --data-dir " +
                                       (dir / "data").string() + " --log " +
                                       (dir / "out.log").string() + " --dump-store " +
                                       (dir / "out.store").string(),
                                   dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string log = slurp(fixtures / (name + ".log"));
  // With an empty expected log, a run that logged nothing would pass the comparison below.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(slurp(dir / "out.log"), log);
  EXPECT_EQ(slurp(dir / "out.store"), slurp(fixtures / (name + ".store")));
}

INSTANTIATE_TEST_SUITE_P(Recorded, ReplayFixture,
                         ::testing::Values("football-level2", "keeper-level8", "tennis-level3",
                                           "football-level17-lost", "menus-first-run",
                                           "ladder-first-three"),
                         [](const auto& info) {
                           // Test names in GoogleTest may not contain dashes, so "football-level2"
                           // becomes "football_level2".
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
