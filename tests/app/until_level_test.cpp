// --until-level stops the pilot's ladder once a level is unlocked, and the match that unlocked
// it still gets its line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

TEST(UntilLevel, TheMatchThatReachesTheLevelPrintsItsLine) {
  const fs::path dir = fs::temp_directory_path() / ("zd_until_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "out.txt";
  const std::string cmd = std::string(ZD_BINARY) + " --headless --autoplay --until-level 2 --seed 3" +
                          " --data-dir " + (dir / "data").string() + " >" + out.string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = zd::test::slurp(out);
  EXPECT_NE(text.find("level=0 "), std::string::npos) << text;
  EXPECT_NE(text.find("level=1 "), std::string::npos) << text;
  // Both are wins: the ladder only moves on a win (or a watched video after a loss).
  const std::string last = text.substr(text.rfind("level="));
  EXPECT_EQ(last.rfind("level=1 ", 0), 0u) << text;
  EXPECT_NE(last.find("result=won"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace
