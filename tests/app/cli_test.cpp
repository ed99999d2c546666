// The real binary as a user meets it on the command line: what it refuses, what it says, and
// what it leaves behind when something outside it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using zd::test::slurp;

class CliRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zd_cli_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = "--data-dir " + (dir / "data").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // `ENV zandrivo ARGS` through the shell, stdout and stderr kept apart; a hang ends at 120 s.
  zd::test::RunResult run(const std::string& args, const std::string& env = "") {
    const fs::path err = dir / "stderr.txt", out = dir / "stdout.txt";
    const std::string cmd = env + " timeout 120 " + std::string(ZD_BINARY) + " " + args + " 2>" +
                            err.string() + " >" + out.string();
    const int rc = std::system(cmd.c_str());
    stdoutText = slurp(out);
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(err)};
  }
  fs::path dir;
  std::string data;
  std::string stdoutText;
};

TEST_F(CliRun, ASettingsFileThatIsAFifoDoesNotHangTheWindowedGame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
  const fs::path config = dir / "config" / "zandrivo";
  fs::create_directories(config);
  ASSERT_EQ(::mkfifo((config / "settings.ini").c_str(), 0600), 0);
  const auto r = run("--frames 3 " + data, "XDG_CONFIG_HOME=" + (dir / "config").string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find((config / "settings.ini").string() +
                       " is not a regular file; playing with the default settings"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_fifo(config / "settings.ini"));
}

}  // namespace
