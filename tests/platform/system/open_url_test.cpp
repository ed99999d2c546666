// Opening a link on the desktop: one opener at a time, and none left behind as a zombie.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/system/system.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace zd {
namespace {

// Puts a stand-in xdg-open first on PATH that notes each link and takes `seconds` to end.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zd_opener_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << (dir / "opened").string()
                          << "'\nsleep 0.4\n";
    fs::permissions(script, fs::perms::owner_all);
    oldPath = std::getenv("PATH");
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    System::dryRun = false;
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  bool waitIdle() {
    for (int i = 0; i < 100 && System::openerRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return !System::openerRunning();
  }
  fs::path dir;
  std::string oldPath;
};

TEST_F(FakeOpener, OneLinkAtATimeAndEveryOpenerIsReaped) {
  Log::startCapture();
  EXPECT_TRUE(System::openURL("market://details?id=com.vorlenta.zandrivo"));
  EXPECT_FALSE(System::openURL("https://example.org/second"));  // the first still runs
  ASSERT_TRUE(waitIdle());
  // Reaped already: no child of ours is left, not even a zombie.
  int status = 0;
  errno = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_TRUE(System::openURL("https://example.org/third"));  // free again
  ASSERT_TRUE(waitIdle());
  Log::stopCapture();
  const std::string opened = test::slurp(dir / "opened");
  EXPECT_EQ(opened, System::resolveURL("market://details?id=com.vorlenta.zandrivo") +
                        "\nhttps://example.org/third\n");
  // Each press is logged the same, opened or not.
  EXPECT_TRUE(Log::contains("open link https://example.org/second"));
}

TEST_F(FakeOpener, ADryRunStartsNothing) {
  System::dryRun = true;
  EXPECT_TRUE(System::openURL("https://example.org/"));
  EXPECT_FALSE(System::openerRunning());
  EXPECT_EQ(System::lastOpened, "https://example.org/");
  EXPECT_FALSE(fs::exists(dir / "opened"));
}

}  // namespace
}  // namespace zd
