// The balance report is a pure function of the build and the seeds.
#include "app/balance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using zd::test::slurp;

// Matches end in any order when several play at once; the table must not follow it.
TEST(Balance, SameSeedsGiveTheSameTable) {
  fs::path dir = fs::temp_directory_path() / ("zd_balance_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string tables[2];
  for (int i = 0; i < 2; ++i) {
    fs::path out = dir / std::to_string(i);
    std::string cmd = std::string(ZD_BINARY) + " balance --runs 2 --jobs " + (i == 0 ? "3" : "1") +
                      " --levels 1-2 --seed 5 --out " + out.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    tables[i] = slurp(out / "balance.md");
    EXPECT_TRUE(fs::file_size(out / "balance.png") > 100);
  }
  EXPECT_EQ(tables[0], tables[1]);
  // Both levels were played: the rows say so, numbered as the game shows them.
  EXPECT_NE(tables[0].find("| 2 | foot tennis | 8 |"), std::string::npos) << tables[0];
  EXPECT_NE(tables[0].find("| 3 | football | 1 | 6 |"), std::string::npos) << tables[0];
  EXPECT_NE(tables[0].find("/2 |"), std::string::npos) << tables[0];
  fs::remove_all(dir);
}

TEST(Balance, TableAndChartFromRows) {
  std::vector<zd::app::BalanceRow> rows(2);
  rows[0] = {0, false, 5, 0, 4, 3, 4.5, 40.0};
  rows[1] = {2, true, 1, 6, 4, 1, 0.25, 12.0};
  std::string t = zd::app::formatBalanceTable(rows);
  EXPECT_NE(t.find("| 1 | foot tennis | 5 | 0 | 3/4 | 4.5 | 40.0 |"), std::string::npos) << t;
  EXPECT_NE(t.find("| 3 | football | 1 | 6 | 1/4 | 0.2 | 12.0 |"), std::string::npos) << t;
  fs::path png = fs::temp_directory_path() / ("zd_chart_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(zd::app::writeBalanceChart(rows, png.string()));
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  fs::remove(png);
}

// The matches play on a store in memory: nothing is made in TMPDIR, so an unusable one is no
// reason to stop.
TEST(Balance, NeedsNoTemporaryDirectory) {
  fs::path dir = fs::temp_directory_path() / ("zd_balance_tmp_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const std::string tmp : {"/nonexistent/zd", "/dev/null"}) {
    SCOPED_TRACE(tmp);
    fs::remove_all(dir / "out");
    const std::string cmd = "TMPDIR=" + tmp + " " + ZD_BINARY +
                            " balance --runs 1 --levels 2 --out " + (dir / "out").string() +
                            " >/dev/null 2>" + (dir / "err").string();
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0) << slurp(dir / "err");
    EXPECT_NE(slurp(dir / "out" / "balance.md").find("| 3 | football |"), std::string::npos);
  }
  fs::remove_all(dir);
}

// The last three cells of the table's row for a level as the game numbers it.
std::string resultCells(const std::string& table, int shownLevel) {
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("| " + std::to_string(shownLevel) + " |", 0) != 0) continue;
    std::size_t at = line.size() - 1;
    for (int bars = 0; bars < 3 && at > 0; ++bars) at = line.rfind('|', at - 1);
    return line.substr(at);
  }
  return "(no row for level " + std::to_string(shownLevel) + ")";
}

std::string runCapture(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

// The report's matches are forks of the report, not freshly started games; every one must still
// come out as the same match played by a freshly started game on the same progress: every level
// open, or (--frontier) open up to the match's level.
TEST(Balance, EveryMatchPlaysAsInAFreshlyStartedGame) {
  fs::path dir = fs::temp_directory_path() / ("zd_balance_fresh_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string bin = ZD_BINARY;
  for (const bool frontier : {false, true}) {
    SCOPED_TRACE(frontier ? "--frontier" : "every level open");
    const fs::path out = dir / (frontier ? "frontier" : "open");
    ASSERT_EQ(std::system((bin + " balance --runs 1 --jobs 2 --levels 1-2 --seed 5 --out " +
                           out.string() + (frontier ? " --frontier" : "") + " >/dev/null 2>&1")
                              .c_str()),
              0);
    const std::string table = slurp(out / "balance.md");
    for (const int level : {1, 2}) {
      SCOPED_TRACE("level " + std::to_string(level));
      const fs::path data = out / ("data" + std::to_string(level));
      ASSERT_EQ(
          std::system((bin + " store set SavedQuest " + std::to_string(frontier ? level : 20) +
                       " --data-dir " + data.string() + " >/dev/null")
                          .c_str()),
          0);
      // The report's seed for run 0 of this level with --seed 5.
      const unsigned long long seed = 5ull * 1000003ull + static_cast<unsigned>(level) * 1000u;
      const std::string played = runCapture(
          bin + " --headless --autoplay --until-end --ads nofill --level " + std::to_string(level) +
          " --seed " + std::to_string(seed) + " --data-dir " + data.string() + " 2>/dev/null");
      const auto field = [&](const std::string& name) {
        const auto at = played.find(" " + name + "=");
        return at == std::string::npos
                   ? std::string("?")
                   : played.substr(at + name.size() + 2,
                                   played.find_first_of(" \n", at + 1) - (at + name.size() + 2));
      };
      char cells[128];
      std::snprintf(cells, sizeof cells, "| %d/1 | %.1f | %.1f |", field("result") == "won" ? 1 : 0,
                    std::stod(field("points") == "?" ? "-1" : field("points")),
                    std::stod(field("frames") == "?" ? "-1" : field("frames")) / 60.0);
      EXPECT_EQ(resultCells(table, level + 1), cells) << played << table;
    }
  }
  fs::remove_all(dir);
}

// The report's match: the one process whose parent is the report; -1 when none shows up.
pid_t matchOf(pid_t balance) {
  for (int tries = 0; tries < 2000; ++tries) {
    for (const auto& e : fs::directory_iterator("/proc")) {
      const std::string stat = slurp(e.path() / "stat");
      const auto close = stat.rfind(')');
      if (close == std::string::npos) continue;
      int ppid = 0;
      if (std::sscanf(stat.c_str() + close + 1, " %*c %d", &ppid) == 1 && ppid == balance)
        return std::stoi(e.path().filename().string());
    }
    ::usleep(1000);
  }
  return -1;
}

// A match that crashes ends only its own process: the report names it and writes no table. An
// abort stands for the crash: a sanitizer build catches SIGSEGV itself and exits with a status.
TEST(Balance, ACrashedMatchIsNamedAndNoTableIsWritten) {
  fs::path dir = fs::temp_directory_path() / ("zd_balance_crash_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string err = (dir / "err").string(), out = (dir / "out").string();
  const pid_t balance = ::fork();
  ASSERT_GE(balance, 0);
  if (balance == 0) {
    ::freopen("/dev/null", "w", stdout);
    ::freopen(err.c_str(), "w", stderr);
    ::execl(ZD_BINARY, ZD_BINARY, "balance", "--runs", "200", "--jobs", "1", "--levels", "19",
            "--out", out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const pid_t match = matchOf(balance);
  ASSERT_GT(match, 0) << "no match started";
  ::kill(match, SIGABRT);
  int status = 0;
  ASSERT_EQ(::waitpid(balance, &status, 0), balance);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = slurp(err);
  EXPECT_EQ(said.rfind("zandrivo balance: the match of level 19 (run ", 0), 0u) << said;
  EXPECT_NE(said.find(") ended without a result (signal 6)"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(dir / "out" / "balance.md"));
  fs::remove_all(dir);
}

// A match that never ends stops at the frame limit; one stuck inside a frame is ended after the
// time limit. Either is named with its seed under a table that is still written, with the
// matches that did end counted as they would be anyway, and the status says something was wrong.
TEST(Balance, AHungMatchIsNamedWithItsSeedAndTheReportIsStillWritten) {
  fs::path dir = fs::temp_directory_path() / ("zd_balance_hang_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string bin = ZD_BINARY;
  // Levels 1 and 2 (the game's 2 and 3): a foot-tennis match of about 70 s, a penalty of about 5.
  const std::string common = bin + " balance --runs 1 --jobs 2 --levels 1-2 --seed 5";
  ASSERT_EQ(std::system((common + " --out " + (dir / "whole").string() + " >/dev/null 2>&1").c_str()),
            0);
  const std::string whole = slurp(dir / "whole" / "balance.md");
  const int rc = std::system(
      (common + " --frame-limit 1200 --out " + (dir / "cut").string() + " >/dev/null 2>" +
       (dir / "err").string())
          .c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  const std::string cut = slurp(dir / "cut" / "balance.md");
  EXPECT_TRUE(fs::file_size(dir / "cut" / "balance.png") > 100);
  EXPECT_EQ(resultCells(cut, 3), resultCells(whole, 3)) << cut;
  EXPECT_EQ(resultCells(cut, 2), "| 0/0 | 0.0 | 0.0 |") << "the hung match is not counted";
  const unsigned long long seed = 5ull * 1000003ull + 1u * 1000u;
  EXPECT_NE(cut.find("- level 2 (--level 1), run 1, seed " + std::to_string(seed) +
                     ": stopped after 1200 frames"),
            std::string::npos)
      << cut;
  EXPECT_EQ(cut.find("(--level 2)"), std::string::npos) << "the penalty ended";
  EXPECT_NE(slurp(dir / "err").find("1 match never ended"), std::string::npos);
  EXPECT_EQ(whole.find("never ended"), std::string::npos) << "nothing added when all end";

  // Stuck: the match's process stops and never writes its result.
  const std::string err = (dir / "err2").string(), out = (dir / "stuck").string();
  const pid_t balance = ::fork();
  ASSERT_GE(balance, 0);
  if (balance == 0) {
    ::freopen("/dev/null", "w", stdout);
    ::freopen(err.c_str(), "w", stderr);
    // Several runs, so one is still there to stop even if the first ends before it is found.
    ::execl(ZD_BINARY, ZD_BINARY, "balance", "--runs", "3", "--jobs", "1", "--levels", "19",
            "--match-seconds", "4", "--out", out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const pid_t match = matchOf(balance);
  ASSERT_GT(match, 0) << "no match started";
  ::kill(match, SIGSTOP);
  int status = 0;
  ASSERT_EQ(::waitpid(balance, &status, 0), balance);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string stuck = slurp(fs::path(out) / "balance.md");
  const auto line = stuck.find("- level 20 (--level 19), run ");
  ASSERT_NE(line, std::string::npos) << stuck << slurp(err);
  EXPECT_NE(stuck.find(": no result after 4 s", line), std::string::npos) << stuck;
  EXPECT_NE(stuck.find("| 20 | foot tennis |"), std::string::npos) << "the table is written";
  EXPECT_NE(::kill(match, 0), 0) << "the stuck match was ended";
  fs::remove_all(dir);
}

TEST(Balance, ALinkPlantedWhereTheWorkDirWouldBeLeadsNowhere) {
  // The old work dir was TMPDIR/zandrivo-balance-<pid>: a shell that plants it and then execs
  // the game knows that pid in advance.
  fs::path dir = fs::temp_directory_path() / ("zd_balance_link_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path tmp = dir / "tmp", evil = dir / "evil", victim = dir / "victim";
  fs::create_directories(tmp);
  fs::create_directories(evil);
  const std::string victimStore = std::string(ZD_BINARY) + " store --data-dir " + victim.string();
  ASSERT_EQ(std::system((victimStore + " set SavedQuest 3 >/dev/null").c_str()), 0);
  fs::create_directory_symlink(victim, evil / "l2r0");
  const std::string cmd = "TMPDIR=" + tmp.string() + " sh -c 'ln -s " + evil.string() + " " +
                          tmp.string() + "/zandrivo-balance-$$; exec " + ZD_BINARY +
                          " balance --runs 1 --levels 2 --out " + (dir / "out").string() +
                          "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_EQ(std::system((victimStore + " get SavedQuest >" + (dir / "got").string()).c_str()), 0);
  EXPECT_EQ(slurp(dir / "got"), "3\n");
  EXPECT_NE(slurp(dir / "out" / "balance.md").find("| 3 | football |"), std::string::npos);
  // Only the planted link is left in TMPDIR: the work directory went away.
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(tmp)) entries += e.is_symlink() ? 0 : 1;
  EXPECT_EQ(entries, 0u);
  fs::remove_all(dir);
}

}  // namespace
