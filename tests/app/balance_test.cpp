// The balance report is a pure function of the build and the seeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/balance.h"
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
    std::string cmd = std::string(ZD_BINARY) + " balance --runs 1 --jobs 2 --levels 1-2 --seed 5 --out " +
                      out.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    tables[i] = slurp(out / "balance.md");
    EXPECT_TRUE(fs::file_size(out / "balance.png") > 100);
  }
  EXPECT_EQ(tables[0], tables[1]);
  // Both levels were played: the rows say so.
  EXPECT_NE(tables[0].find("| 1 | foot tennis | 8 |"), std::string::npos) << tables[0];
  EXPECT_NE(tables[0].find("| 2 | football | 1 | 6 |"), std::string::npos) << tables[0];
  EXPECT_NE(tables[0].find("/1 |"), std::string::npos) << tables[0];
  fs::remove_all(dir);
}

TEST(Balance, TableAndChartFromRows) {
  std::vector<zd::app::BalanceRow> rows(2);
  rows[0] = {0, false, 5, 0, 4, 3, 4.5, 40.0};
  rows[1] = {2, true, 1, 6, 4, 1, 0.25, 12.0};
  std::string t = zd::app::formatBalanceTable(rows);
  EXPECT_NE(t.find("| 0 | foot tennis | 5 | 0 | 3/4 | 4.5 | 40.0 |"), std::string::npos) << t;
  EXPECT_NE(t.find("| 2 | football | 1 | 6 | 1/4 | 0.2 | 12.0 |"), std::string::npos) << t;
  fs::path png = fs::temp_directory_path() / ("zd_chart_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(zd::app::writeBalanceChart(rows, png.string()));
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  fs::remove(png);
}

}  // namespace
