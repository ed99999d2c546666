// Record a run, replay it twice: the logs and the stores must match to the byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/input/replay.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using zd::test::slurp;

zd::test::RunResult zandrivo(const std::string& args, const fs::path& dir) {
  return zd::test::runZandrivo(args, dir);
}

class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zd_replay_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ReplayRun, ReplayedTwiceGivesTheSameLogAndStore) {
  std::string d = "--data-dir " + (dir / "data").string();
  ASSERT_EQ(zandrivo("store set SavedQuest 5 " + d, dir).status, 0);
  auto rec = zandrivo("--headless --autoplay --level 2 --frames 1500 --seed 11 " + d +
                          " --record " + (dir / "r.txt").string() + " --log " +
                          (dir / "rec.log").string() + " --dump-store " + (dir / "rec.store").string(),
                      dir);
  ASSERT_EQ(rec.status, 0) << rec.err;
  for (const char* n : {"1", "2"}) {
    auto rep = zandrivo("--replay " + (dir / "r.txt").string() + " --log " +
                            (dir / (std::string("rep") + n + ".log")).string() + " --dump-store " +
                            (dir / (std::string("rep") + n + ".store")).string(),
                        dir);
    ASSERT_EQ(rep.status, 0) << rep.err;
  }
  std::string recLog = slurp(dir / "rec.log");
  EXPECT_FALSE(recLog.empty());
  EXPECT_EQ(slurp(dir / "rep1.log"), recLog);
  EXPECT_EQ(slurp(dir / "rep2.log"), recLog);
  EXPECT_EQ(slurp(dir / "rep1.store"), slurp(dir / "rec.store"));
  EXPECT_EQ(slurp(dir / "rep2.store"), slurp(dir / "rec.store"));
  // The player's own save was not touched by the replays.
  EXPECT_NE(slurp(dir / "rec.store").find("SavedQuest="), std::string::npos);
}

TEST_F(ReplayRun, DamagedOrForeignReplayIsRefusedWithFileAndLine) {
  const std::string good =
      "zandrivo-replay 1\nseed 1\nscene MainScene\nads fill\nsize 640 480\n"
      "f 0.0166666675 10 10 -h- 0 0 -\nend\n";
  struct Case {
    const char* name;
    std::string text;
    const char* where;  // "file:line" suffix expected in the message
  } cases[] = {
      {"empty", "", ":0:"},
      {"other program", "PK\x03\x04 zip junk\n", ":1:"},
      {"newer format", "zandrivo-replay 2\nseed 1\n", ":1:"},
      {"bad frame time", "zandrivo-replay 1\nseed 1\nscene MainScene\nsize 640 480\nf x 1 1 --- 0 0 -\nend\n", ":5:"},
      {"axis out of range", "zandrivo-replay 1\nseed 1\nscene MainScene\nsize 640 480\nf 0.1 1 1 --- 7 0 -\nend\n", ":5:"},
      {"unknown key", "zandrivo-replay 1\nseed 1\nscene MainScene\nsize 640 480\nf 0.1 1 1 --- 0 0 Q:h\nend\n", ":5:"},
      {"cut short", good.substr(0, good.size() - 4), ":6:"},
  };
  for (const Case& c : cases) {
    fs::path f = dir / "bad.txt";
    std::ofstream(f, std::ios::binary) << c.text;
    auto r = zandrivo("--replay " + f.string(), dir);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_NE(r.err.find(f.string() + c.where), std::string::npos) << c.name << ": " << r.err;
  }
}

TEST(ReplayFormat, FrameLineRoundTrips) {
  zd::ReplayFrame f;
  f.dt = 1.0f / 60.0f;
  f.input.pointer = {123.456f, 0.1f};
  f.input.pointerDown = f.input.pointerHeld = true;
  f.input.horizontal = -0.7071f;
  f.input.keyHeld[static_cast<int>(zd::Key::F)] = true;
  f.input.keyUp[static_cast<int>(zd::Key::Left)] = true;
  std::string text = "zandrivo-replay 1\nseed 9\nscene MainMenu\nsize 800 600\n" +
                     zd::formatFrameLine(f) + "\npress StartButton\nend\n";
  std::string err;
  auto r = zd::parseReplay(text, &err);
  ASSERT_TRUE(r) << err;
  ASSERT_EQ(r->frames.size(), 1u);
  const auto& g = r->frames[0];
  EXPECT_EQ(g.dt, f.dt);
  EXPECT_EQ(g.input.pointer, f.input.pointer);
  EXPECT_TRUE(g.input.pointerDown && g.input.pointerHeld && !g.input.pointerUp);
  EXPECT_EQ(g.input.horizontal, f.input.horizontal);
  EXPECT_EQ(g.input.keyHeld, f.input.keyHeld);
  EXPECT_EQ(g.input.keyUp, f.input.keyUp);
  EXPECT_EQ(g.presses, std::vector<std::string>{"StartButton"});
  EXPECT_EQ(g.width, 800);
}

}  // namespace
