// The balance report is a pure function of the build and the seeds.
#include "app/balance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using zd::test::slurp;

TEST(Balance, SameSeedsGiveTheSameTable) {
  fs::path dir = fs::temp_directory_path() / ("zd_balance_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string tables[2];
  for (int i = 0; i < 2; ++i) {
    fs::path out = dir / std::to_string(i);
    std::string cmd = std::string(ZD_BINARY) +
                      " balance --runs 1 --jobs 2 --levels 1-2 --seed 5 --out " + out.string() +
                      " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    tables[i] = slurp(out / "balance.md");
    EXPECT_TRUE(fs::file_size(out / "balance.png") > 100);
  }
  EXPECT_EQ(tables[0], tables[1]);
  // Both levels were played: the rows say so, numbered as the game shows them.
  EXPECT_NE(tables[0].find("| 2 | foot tennis | 8 |"), std::string::npos) << tables[0];
  EXPECT_NE(tables[0].find("| 3 | football | 1 | 6 |"), std::string::npos) << tables[0];
  EXPECT_NE(tables[0].find("/1 |"), std::string::npos) << tables[0];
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

TEST(Balance, NoUsableTempDirIsOneLineNotAnAbortOrLostLevels) {
  fs::path dir = fs::temp_directory_path() / ("zd_balance_tmp_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const std::string tmp : {"/nonexistent/zd", "/dev/null"}) {
    SCOPED_TRACE(tmp);
    const std::string cmd = "TMPDIR=" + tmp + " " + ZD_BINARY +
                            " balance --runs 1 --levels 2 --out " + (dir / "out").string() +
                            " >/dev/null 2>" + (dir / "err").string();
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    EXPECT_EQ(
        slurp(dir / "err").rfind("zandrivo balance: cannot make a work directory in " + tmp, 0), 0u)
        << slurp(dir / "err");
    EXPECT_FALSE(fs::exists(dir / "out" / "balance.md"));  // no table of levels "lost"
  }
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
