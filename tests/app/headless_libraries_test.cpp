// A headless match never loads the window, sound or input libraries: loading them is most of
// a process's start-up, and a call that loads them by the way would quietly bring it back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process.h"

namespace fs = std::filesystem;

namespace {

TEST(HeadlessLibraries, AHeadlessMatchLoadsNeitherSdlNorTheMixer) {
  const fs::path dir =
      fs::temp_directory_path() / ("zd_headless_libs_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = " --data-dir " + dir.string();
  ASSERT_EQ(zd::test::runZandrivo("store set SavedQuest 20" + data, dir).status, 0);
  // The dynamic loader names every object it loads, on stderr.
  setenv("LD_DEBUG", "files", 1);
  for (const char* level : {"5", "4"}) {
    SCOPED_TRACE(level);
    const auto r = zd::test::runZandrivo(
        std::string("--headless --autoplay --frames 600 --seed 1 --level ") + level + data, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("libBulletDynamics"), std::string::npos) << "the loader's list is read";
    EXPECT_EQ(r.err.find("libSDL2"), std::string::npos) << "SDL or its mixer was loaded";
  }
  unsetenv("LD_DEBUG");
  fs::remove_all(dir);
}

}  // namespace
