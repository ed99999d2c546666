// Where the data and config directories come from.
#include "app/data_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/store/temp_dir.h"

namespace zd::app {
namespace {

// The lookup owns its map, so the pointers it returns last as long as it does. A name left out
// gives null, as getenv does, while an empty value gives an empty string, and the tests need both.
EnvLookup envOf(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DataDirTest, OptionThenXdgThenHome) {
  const auto env = envOf(
      {{"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CONFIG_HOME", "/xdg/config"}, {"HOME", "/home/ann"}});
  EXPECT_EQ(resolveDataDir("/given", env), "/given");
  EXPECT_EQ(resolveDataDir("", env), "/xdg/data/zandrivo");
  EXPECT_EQ(resolveConfigDir(env), "/xdg/config/zandrivo");

  const auto homeOnly = envOf({{"HOME", "/home/ann"}});
  EXPECT_EQ(resolveDataDir("", homeOnly), "/home/ann/.local/share/zandrivo");
  EXPECT_EQ(resolveConfigDir(homeOnly), "/home/ann/.config/zandrivo");
}

// A relative value would make the directory depend on where the game was started, so it falls back
// to HOME just as an empty one does.
TEST(DataDirTest, EmptyOrRelativeXdgValuesAreIgnored) {
  for (const char* value : {"", "relative/data"}) {
    SCOPED_TRACE(value);
    const auto env = envOf({{"XDG_DATA_HOME", value}, {"XDG_CONFIG_HOME", value}, {"HOME", "/h"}});
    EXPECT_EQ(resolveDataDir("", env), "/h/.local/share/zandrivo");
    EXPECT_EQ(resolveConfigDir(env), "/h/.config/zandrivo");
  }
}

TEST(DataDirTest, DataDirIsCreatedWithItsParents) {
  test::TempDir tmp;
  const std::string deep = tmp.file("a/b/zandrivo");
  EXPECT_EQ(dataDir(deep), deep);
  EXPECT_TRUE(std::filesystem::is_directory(deep));

  // A plain file stands in the way, first as the directory itself and then as its parent.
  test::writeBytes(tmp.file("file"), "x");
  std::string why;
  EXPECT_FALSE(ensureDirectory(tmp.file("file"), &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(ensureDirectory(tmp.file("file/sub"), &why));
}

}  // namespace
}  // namespace zd::app
