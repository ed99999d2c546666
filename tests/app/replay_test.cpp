// Record a run, replay it twice: the logs and the stores must match to the byte.
#include "platform/input/replay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    dir = fs::temp_directory_path() /
          ("zd_replay_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ReplayRun, ReplayedTwiceGivesTheSameLogAndStore) {
  // The default ads, and the placeholders an older recording asks for at a size of its own: the
  // first scene is built before the first frame, so the size must already be the recorded one.
  struct Case {
    const char* flags;
    const char* adsLine;
  } cases[] = {{"", "\nads quiet\n"}, {" --ads fill --window 800x600", "\nads fill\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string d = "--data-dir " + (dir / "data").string();
    ASSERT_EQ(zandrivo("store set SavedQuest 5 " + d, dir).status, 0);
    auto rec = zandrivo("--headless --autoplay --level 2 --frames 1500 --seed 11 " + d +
                            c.flags + " --record " + (dir / "r.txt").string() + " --log " +
                            (dir / "rec.log").string() + " --dump-store " +
                            (dir / "rec.store").string(),
                        dir);
    ASSERT_EQ(rec.status, 0) << rec.err;
    EXPECT_NE(slurp(dir / "r.txt").find(c.adsLine), std::string::npos);
    for (const char* n : {"1", "2"}) {
      auto rep = zandrivo("--replay " + (dir / "r.txt").string() + " --log " +
                              (dir / (std::string("rep") + n + ".log")).string() +
                              " --dump-store " +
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
      {"bad frame time",
       "zandrivo-replay 1\nseed 1\nscene MainScene\nsize 640 480\nf x 1 1 --- 0 0 -\nend\n", ":5:"},
      {"axis out of range",
       "zandrivo-replay 1\nseed 1\nscene MainScene\nsize 640 480\nf 0.1 1 1 --- 7 0 -\nend\n",
       ":5:"},
      {"unknown key",
       "zandrivo-replay 1\nseed 1\nscene MainScene\nsize 640 480\nf 0.1 1 1 --- 0 0 Q:h\nend\n",
       ":5:"},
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

// A menu replay of N frames of DT seconds that presses PlayButton on frame pressAt.
std::string menuReplay(long n, long pressAt, const char* dt = "1") {
  std::string s =
      "zandrivo-replay 1\nseed 1\nscene MainMenu\nads fill\nstore SavedQuest 5\n"
      "size 1280 720\n";
  for (long i = 0; i < n; ++i) {
    s += std::string("f ") + dt + " 0 0 --- 0 0 -\n";
    if (i == pressAt) s += "press PlayButton\n";
  }
  return s + "end\n";
}

TEST_F(ReplayRun, DamageAfterTheHeaderStopsTheRunThereWithFileAndLine) {
  // Six header lines, 50 frames and one press: the damaged line 58 stops the run after 50 frames.
  std::string text = menuReplay(100, 10);
  std::size_t at = 0;
  for (int i = 0; i < 57; ++i) at = text.find('\n', at) + 1;
  text.insert(at, "f 0.1 0 0 -x- 0 0 -\n");
  const fs::path f = dir / "damaged.replay";
  std::ofstream(f, std::ios::binary) << text;
  auto r = zandrivo("--replay " + f.string() + " --log " + (dir / "out.log").string() +
                        " --dump-store " + (dir / "out.store").string(),
                    dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zandrivo: replay " + f.string() +
                       ":58: bad pointer flags; the replay stopped there, after 50 frames, and no "
                       "store dump was written\n");
  EXPECT_NE(slurp(dir / "out.log").find("ad splash show"), std::string::npos);  // frame 11 ran
  EXPECT_FALSE(fs::exists(dir / "out.store"));
}

TEST_F(ReplayRun, AReplayPastTheHeadlessCapPlaysToItsEnd) {
  // One frame counts at most a third of a second: 4 hours are 43,200 frames. The press after
  // them must still happen.
  const fs::path f = dir / "long.replay";
  std::ofstream(f, std::ios::binary) << menuReplay(43400, 43300);
  auto r = zandrivo("--replay " + f.string() + " --log " + (dir / "out.log").string(), dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(slurp(dir / "out.log").find("ad splash show"), std::string::npos);
}

TEST_F(ReplayRun, AHeadlessRunCutByTheCapSaysSoAndFails) {
  // At 1 frame per second the cap comes after 43,201 frames of a third of a second.
  auto r = zandrivo("--headless --fps 1 --data-dir " + (dir / "data").string(), dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("zandrivo: stopped at the headless cap of 4 hours of game time"),
            std::string::npos)
      << r.err;
}

TEST_F(ReplayRun, AnyKeyTheStoreHoldsIsRecordedAndReplayed) {
  // Keys that are not one word could not be read back from a "store KEY VALUE" line.
  const std::string d = "--data-dir " + (dir / "data").string();
  ASSERT_EQ(zandrivo("store set 'a b' 5 " + d, dir).status, 0);
  ASSERT_EQ(zandrivo("store set SavedQuest 3 " + d, dir).status, 0);
  const fs::path rec = dir / "r.replay";
  auto run = zandrivo("--headless --frames 20 --seed 2 " + d + " --record " + rec.string() +
                          " --dump-store " + (dir / "rec.store").string(),
                      dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(slurp(rec).find("store SavedQuest 3\n"), std::string::npos);  // as it always was
  auto rep =
      zandrivo("--replay " + rec.string() + " --dump-store " + (dir / "rep.store").string(), dir);
  ASSERT_EQ(rep.status, 0) << rep.err;
  EXPECT_EQ(slurp(dir / "rep.store"), slurp(dir / "rec.store"));
  EXPECT_NE(slurp(dir / "rep.store").find("a b=5\n"), std::string::npos);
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

TEST(ReplayFormat, StoreKeysOfAnyBytesReadBackTheSame) {
  zd::Replay r;
  r.seed = 1;
  r.scene = "MainMenu";
  r.store = {{"SavedQuest", 5},          {"a b", 1}, {"", 2},           {"tab\there", 3},
             {std::string(300, 'k'), 4}, {"x=1", 5}, {"caf\xc3\xa9", 6}};
  const std::string text = zd::formatReplayHeader(r) + "end\n";
  EXPECT_NE(text.find("store SavedQuest 5\n"), std::string::npos);
  EXPECT_NE(text.find("store-hex 612062 1\n"), std::string::npos);
  std::string err;
  auto back = zd::parseReplay(text, &err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(back->store, r.store);
  // One spelling per key: a plain word in hex is refused, as is broken hex.
  for (const char* bad : {"store-hex 4142 1", "store-hex 6 1", "store-hex zz 1", "store-hex 1"}) {
    EXPECT_FALSE(zd::parseReplay(
        "zandrivo-replay 1\nseed 1\nscene M\n" + std::string(bad) + "\nend\n", &err))
        << bad;
    EXPECT_EQ(err, "4: bad store line") << bad;
  }
}

// Hands out a replay of endless frames and counts what was taken from it.
class EndlessReplay : public std::streambuf {
 public:
  std::size_t taken = 0;

 protected:
  int_type underflow() override {
    line_ = header_ ? "f 0.0166666675 1 2 --- 0 0 -\n"
                    : "zandrivo-replay 1\nseed 4\nscene MainMenu\nsize 640 480\n";
    header_ = true;
    taken += line_.size();
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  std::string line_;
  bool header_ = false;
};

TEST(ReplayFormat, TheReaderTakesTheFileAsItPlays) {
  EndlessReplay src;
  std::istream in(&src);
  zd::ReplayReader reader(in);
  ASSERT_TRUE(reader.readHeader()) << reader.error();
  EXPECT_EQ(reader.header().seed, 4u);
  zd::ReplayFrame f;
  for (int i = 0; i < 100000; ++i) ASSERT_TRUE(reader.next(f)) << reader.error();
  EXPECT_EQ(f.input.pointer.y, 2.0f);
  // Frame 100,000 was read without reading on: one line ahead at most.
  EXPECT_LE(src.taken, 100001u * 29u + 60u);
}

}  // namespace
