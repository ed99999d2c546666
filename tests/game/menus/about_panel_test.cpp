// The About screen's credits: the shipped CREDITS file, laid out for the screen.
#include "game/menus/about_panel.h"

#include <gtest/gtest.h>

#include <string>

namespace zd::test {
namespace {

// Single line breaks inside a paragraph become spaces, while a heading and each "- " entry keep
// their own line. Carriage returns and leading blank lines disappear, and a run of blank lines
// shrinks to one: "one\n\n\n\nB" becomes "one\n\nB".
TEST(AboutPanelTest, HardWrappedLinesBecomeParagraphsUnderTheirHeadings) {
  struct Case {
    const char* file;
    const char* screen;
  };
  const Case cases[] = {
      {"FONT\nDejaVu Sans, (c) 2003\nBitstream.\n", "FONT\nDejaVu Sans, (c) 2003 Bitstream."},
      {"A\r\none\n\n\n\nB\r\ntwo\nthree\n", "A\none\n\nB\ntwo three"},
      {"SDL2: zlib.\nCLI11: BSD 3-clause.", "SDL2: zlib. CLI11: BSD 3-clause."},
      {"LIBS\n- SDL2: zlib,\n  more.\n- CLI11: BSD.\n", "LIBS\n- SDL2: zlib, more.\n- CLI11: BSD."},
      {"  \n\nLIBRARIES\n", "LIBRARIES"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(AboutPanel::creditsForScreen(c.file), c.screen);
  }
}

TEST(AboutPanelTest, TheShippedCreditsNameEveryAssetTheGameLoads) {
  const std::string credits = AboutPanel::readCredits();
  // Ruling out kMissing first separates a file that could not be read from one that lacks a name.
  ASSERT_NE(credits, AboutPanel::kMissing);
  for (const char* asset : {"TimGM6mb", "GNU General Public License, version 2", "DejaVu",
                            "Bitstream Vera", "SDL2_mixer", "FluidSynth", "MIT"}) {
    SCOPED_TRACE(asset);
    EXPECT_NE(credits.find(asset), std::string::npos);
  }
}

}  // namespace
}  // namespace zd::test
