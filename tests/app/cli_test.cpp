// The real binary as a user meets it on the command line: what it refuses, what it says, and
// what it leaves behind when something outside it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using zd::test::slurp;

// Gives each test its own directory, named after the process and the test, so that tests running
// side by side never share a store or an output file. `data` is the option that points the game's
// store into it.
class CliRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zd_cli_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = "--data-dir " + (dir / "data").string();
  }
  void TearDown() override {
    // The error_code overloads don't throw, so a failed cleanup can't fail a test that passed.
    // Owner rights come back first, since a directory without them can't be emptied.
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // `ENV zandrivo ARGS` through the shell, stdout and stderr kept apart; a hang ends at 120 s.
  zd::test::RunResult run(const std::string& args, const std::string& env = "",
                          std::string stdoutTo = "") {
    const fs::path err = dir / "stderr.txt", out = dir / "stdout.txt";
    // With another target, stdout.txt isn't written by this run, so stdoutText then says nothing
    // about it.
    if (stdoutTo.empty()) stdoutTo = out.string();
    // `args` reaches the shell unquoted, which lets a case use quotes or $(...) in it. A run that
    // timeout has to stop gives status 124, so it fails a check for 0 or 2.
    const std::string cmd = env + " timeout 120 " + std::string(ZD_BINARY) + " " + args + " 2>" +
                            err.string() + " >" + stdoutTo;
    const int rc = std::system(cmd.c_str());
    stdoutText = slurp(out);
    // -1 can't be an exit status, so it marks a command that ended by a signal.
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
  // Opening a fifo for reading normally blocks until somebody opens it for writing, and nobody
  // does here.
  ASSERT_EQ(::mkfifo((config / "settings.ini").c_str(), 0600), 0);
  const auto r = run("--frames 3 " + data, "XDG_CONFIG_HOME=" + (dir / "config").string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find((config / "settings.ini").string() +
                       " is not a regular file; playing with the default settings"),
            std::string::npos)
      << r.err;
  // The game must leave the fifo in place, not put a settings file over it.
  EXPECT_TRUE(fs::is_fifo(config / "settings.ini"));
}

// Most of these are values that a lenient parser would take: signs, a leading blank, hex, trailing
// letters, nan and inf. 18446744073709551616 is 2^64, one more than 64 bits hold. The printf case
// passes a real escape byte, which has to come back as the text \x1b and not clear the reader's
// terminal.
TEST_F(CliRun, BadNumbersAreRefusedWithOneLineAndStatusTwo) {
  struct Case {
    std::string args;
    const char* says;  // part of the one line
  } cases[] = {
      {"--seed -1", "--seed wants a whole number from 0 to 18446744073709551615 (got '-1')"},
      {"--seed 18446744073709551616", "(got '18446744073709551616')"},
      {"--seed ''", "--seed wants a whole number"},
      {"--seed ' 5'", "--seed wants a whole number"},
      {"--frames 99999999999999999999", "--frames wants a whole number"},
      {"--frames=-3", "--frames wants a whole number"},
      {"--seconds nan", "--seconds wants a number of seconds"},
      {"--seconds inf", "--seconds wants a number of seconds"},
      {"--seconds=-1", "--seconds wants a number of seconds"},
      {"--level 0x1", "--level wants a whole number from 0 to 1000"},
      {"--level 1.0", "--level wants a whole number"},
      {"--fps 0", "--fps wants a whole number from 1 to 1000"},
      {"--until-level 21", "--until-level wants a whole number from 0 to 20"},
      {"--window +640x480", "--window wants WxH"},
      {"--seed \"$(printf '1\\033[2J')\"", "(got '1\\x1b[2J')"},
      {"--frames 1 --frames 2", "--frames: At Most 1 required but received 2 (see --help)"},
      {"balance --jobs 0", "zandrivo balance: --jobs wants a whole number from 1 to 256"},
      {"balance --runs 1x", "zandrivo balance: --runs wants a whole number"},
      {"balance --seed -1", "zandrivo balance: --seed wants a whole number"},
      {"balance --levels 0x1", "zandrivo balance: --levels wants A-B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The balance cases run without --headless, a stop option or the data directory, which are
    // added only for the game itself.
    const bool balance = c.args.rfind("balance", 0) == 0;
    // A short run in case the value were taken.
    const std::string stop =
        c.args.find("--frames") == std::string::npos ? " --frames 1" : " --seconds 1";
    // A case about --frames is stopped by --seconds instead, because a second --frames would be
    // refused for being repeated and hide the message under test.
    const auto r = run(c.args + (balance ? "" : " --headless" + stop + " " + data));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "data" / "progress.db"));  // refused before touching anything
  // The edges of the ranges are taken.
  for (const char* good :
       {"--seed 18446744073709551615 --frames 2", "--seconds 0.5", "--level 0 --frames 2"}) {
    SCOPED_TRACE(good);
    EXPECT_EQ(run(std::string("--headless ") + good + " " + data).status, 0);
  }
}

// /dev/full opens normally and fails once data is written, while a path below /dev/null can't be
// opened at all. Together they cover an output that fails late and one that fails at once.
TEST_F(CliRun, AnOutputThatCannotBeWrittenFailsTheRunWithOneLine) {
  struct Case {
    std::string args;
    const char* says;
    bool windowed = false;
    const char* stdoutTo = "";
  } cases[] = {
      {"--record /dev/full", "cannot write the replay /dev/full: No space left on device"},
      {"--log /dev/full", "cannot write the log file /dev/full: No space left on device"},
      {"--dump-store /dev/full", "cannot write the store dump /dev/full: No space left on device"},
      {"--log -", "cannot write the log file (standard output)", false, "/dev/full"},
      {"--dump-store -", "cannot write the store dump (standard output)", false, "/dev/full"},
      {"--autoplay --until-end", "cannot write the standard output", false, "/dev/full"},
      {"--record /dev/null/r.txt", "cannot write the replay /dev/null/r.txt: Not a directory"},
      {"--log /dev/null/l.txt", "cannot write the log file /dev/null/l.txt: Not a directory"},
      {"--dump-store /dev/null/s.txt", "cannot write the store dump /dev/null/s.txt"},
      {"--screenshot /dev/full", "cannot write the screenshot /dev/full", true},
      {"--screenshot " + fs::temp_directory_path().string(), "Is a directory", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Only the screenshot cases need a window, so without a display the rest still run.
    if (c.windowed && !std::getenv("DISPLAY")) continue;
    const auto r =
        run((c.windowed ? "--frames 3 " : "--headless --frames 30 ") + data + " " + c.args, "",
            c.stdoutTo);
    EXPECT_NE(r.status, 0);
    // Without this, a run that died by a signal would pass as a failure properly reported.
    EXPECT_NE(r.status, -1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(CliRun, AHeadlessRunPressingRateOpensNothingAndLogsTheLink) {
  // A fake xdg-open, found first on PATH, writes its argument to `opened`. That file therefore
  // exists only if the game launched it.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << (dir / "opened").string()
                                  << "'\n";
  // Without the execute bit the search of PATH would pass over the script, and the test could no
  // longer notice a launch.
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  std::string text =
      "zandrivo-replay 1\nseed 1\nscene MainMenu\nads fill\nstore SavedQuest 1\nsize 1280 720\n";
  // The menu takes presses once it is up; from frame 100 on, every frame presses one of them.
  for (int i = 0; i < 400; ++i) {
    text += "f 0.0166666675 0 0 --- 0 0 -\n";
    // Frames 100 to 399 press one button each, even ones MoreGamesButton and odd ones RateButton:
    // 150 of each, so 300 links in the log.
    if (i >= 100) text += i % 2 ? "press RateButton\n" : "press MoreGamesButton\n";
  }
  std::ofstream(dir / "rate.replay") << text << "end\n";
  const auto r =
      run("--replay " + (dir / "rate.replay").string() + " --log " + (dir / "out.log").string(),
          "PATH=" + bin.string() + ":$PATH");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(dir / "opened")) << slurp(dir / "opened").substr(0, 200);
  // What it would have opened is in the log, once per press.
  const std::string log = slurp(dir / "out.log");
  std::size_t links = 0;
  // Stepping `at` on by one keeps find from returning the same match forever.
  for (std::size_t at = 0; (at = log.find("open link https://", at)) != std::string::npos; ++at)
    ++links;
  EXPECT_EQ(links, 300u) << log.substr(0, 400);
}

}  // namespace
