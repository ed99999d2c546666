// The real game on a data directory it cannot write: a full disk (a tiny tmpfs) and a read-only
// one. It must play its match to the end and say once on stderr that progress is not saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "reliability/child_process.h"
#include "reliability/store_reader.h"

namespace zd {
namespace {

using namespace std::chrono_literals;

// A small tmpfs on a scratch directory (root only), unmounted at the end.
class SmallDisk {
 public:
  SmallDisk() {
    if (geteuid() != 0) {
      why_ = "needs root to mount a small tmpfs";
    } else if (mount("tmpfs", dir_.str().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                     "size=64k,mode=0755") != 0) {
      why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    } else {
      mounted_ = true;
    }
  }
  ~SmallDisk() {
    if (mounted_) umount2(dir_.str().c_str(), MNT_DETACH);
  }
  bool ready() const { return mounted_; }
  const std::string& why() const { return why_; }
  std::string str() const { return dir_.str(); }
  std::string file(const std::string& n) const { return dir_.file(n); }

  // Writes a filler file until the disk refuses more.
  void fill() {
    const int fd = open(file("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(512, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
  }
  bool remountReadOnly() {
    return mount(nullptr, dir_.str().c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                 "size=64k") == 0;
  }

 private:
  test::ScratchDir dir_{"zd-disk"};
  bool mounted_ = false;
  std::string why_;
};

bool finished(const test::Run& r) {
  return r.out.find("match: won") != std::string::npos ||
         r.out.find("match: lost") != std::string::npos;
}

class StoreDisk : public ::testing::Test {
 protected:
  std::string setStore(const std::string& dir, const std::string& key, const std::string& value) {
    return test::runBinary({"store", "set", key, value, "--data-dir", dir}, out.file("set")).err;
  }
  test::Run play(const std::string& dir, int level) {
    return test::runBinary({"--headless", "--level", std::to_string(level), "--autoplay",
                            "--until-end", "--data-dir", dir, "--seed", "11"},
                           out.file("play"));
  }
  test::ScratchDir out{"zd-disk-out"};  // the children's output lives off the small disk
};

TEST_F(StoreDisk, FullBeforeTheStartPlaysFromTheSavedProgressAndSaysSoOnce) {
  SmallDisk disk;
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  ASSERT_EQ(setStore(disk.str(), "SavedQuest", "20"), "");
  disk.fill();

  const test::Run run = play(disk.str(), 3);  // level 3 opens only from the saved ladder
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(finished(run)) << run.out;
  const auto lines = test::linesOf(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_NE(lines[0].find("progress"), std::string::npos) << lines[0];
  const std::string copy = test::copyOfStore(disk.str(), out.file("copy"));
  EXPECT_EQ(test::integrityCheck(copy), "ok");
  EXPECT_EQ(test::readProgress(copy).value_or(test::Values{})["SavedQuest"], 20);
}

TEST_F(StoreDisk, FillingUpDuringAMatchNeverStopsIt) {
  SmallDisk disk;
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  ASSERT_EQ(setStore(disk.str(), "SavedQuest", "20"), "");
  ASSERT_EQ(setStore(disk.str(), "levelKey", "0"), "");
  const int level = 19;  // a long match (seed 7: over a minute of play); full well before the end
  test::Child game({"--headless", "--level", std::to_string(level), "--autoplay", "--until-end",
                    "--data-dir", disk.str(), "--seed", "7"},
                   out.file("play"));
  // Once the game has saved its level choice, the disk fills up under it.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    auto v = test::readProgress(disk.file("progress.db"));
    if (v && v->count("levelKey") && v->at("levelKey") == level) break;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the level choice was never saved";
    ASSERT_FALSE(game.poll()) << "the match ended before the disk filled: " << game.err();
    std::this_thread::sleep_for(1ms);
  }
  disk.fill();
  ASSERT_TRUE(game.waitFor(120s)) << "the game hung on a full disk";
  EXPECT_EQ(test::exitCode(game.wait()), 0) << game.err();
  const std::string result = game.out();
  EXPECT_TRUE(result.find("match: won") != std::string::npos ||
              result.find("match: lost") != std::string::npos)
      << result;
  // The end of the match writes progress; where that save fails, the player is told once.
  const auto lines = test::linesOf(game.err());
  ASSERT_LE(lines.size(), 1u) << game.err();
  std::printf("full disk during play: %s\n",
              lines.empty() ? "the end-of-match save still fitted" : lines[0].c_str());
  if (!lines.empty()) {
    EXPECT_NE(lines[0].find("progress"), std::string::npos) << lines[0];
  }
  const std::string copy = test::copyOfStore(disk.str(), out.file("copy"));
  EXPECT_EQ(test::integrityCheck(copy), "ok");
  const auto saved = test::readProgress(copy);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->at("levelKey"), level);
  EXPECT_EQ(saved->at("SavedQuest"), 20);
}

// Read-only: a tmpfs remounted read-only (root ignores file modes), else a mode-0555 directory.
class ReadOnlyDir {
 public:
  // Fills the directory through `prepare`, then takes write access away.
  template <class Prepare>
  explicit ReadOnlyDir(Prepare prepare) {
    if (geteuid() == 0) {
      if (!disk_.ready()) {
        why_ = disk_.why();
        return;
      }
      prepare(disk_.str());
      if (!disk_.remountReadOnly()) {
        why_ = std::string("cannot remount read-only: ") + std::strerror(errno);
        return;
      }
      path_ = disk_.str();
    } else {
      prepare(plain_.str());
      for (const auto& e : std::filesystem::directory_iterator(plain_.str()))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_read);
      std::filesystem::permissions(plain_.str(), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
      path_ = plain_.str();
    }
  }
  ~ReadOnlyDir() {
    if (geteuid() != 0)
      std::filesystem::permissions(plain_.str(), std::filesystem::perms::owner_all);
  }
  bool ready() const { return !path_.empty(); }
  const std::string& why() const { return why_; }
  const std::string& str() const { return path_; }

 private:
  SmallDisk disk_;
  test::ScratchDir plain_{"zd-ro"};
  std::string path_, why_;
};

TEST_F(StoreDisk, ReadOnlyDataDirectoryPlaysFromTheSavedProgressAndSaysSoOnce) {
  struct Case {
    const char* name;
    bool withProgress;
    int level;
  } cases[] = {{"saved progress", true, 5}, {"no progress yet", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOnlyDir dir([&](const std::string& d) {
      if (c.withProgress) {
        EXPECT_EQ(setStore(d, "SavedQuest", "20"), "");
      }
    });
    if (!dir.ready()) GTEST_SKIP() << dir.why();
    const test::Run run = play(dir.str(), c.level);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(finished(run)) << run.out;
    const auto lines = test::linesOf(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("progress"), std::string::npos) << lines[0];
    if (c.withProgress) {
      const std::string copy = test::copyOfStore(dir.str(), out.file("copy"));
      EXPECT_EQ(test::readProgress(copy).value_or(test::Values{})["SavedQuest"], 20);
    }
  }
}

}  // namespace
}  // namespace zd
