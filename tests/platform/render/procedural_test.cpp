// Procedural textures: what a scene relies on when it paints a pitch, a net or a shirt.
#include "platform/render/procedural.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace zd {
namespace {

// Paints textures with the procedural generators and reads single texels back to check their size,
// version and pattern. One parameterised test runs over a table of generators for the rules they
// share; the tests after it look at what is particular to each pattern. Channels are widened from
// bytes to int so they can be summed and compared without wrapping.
struct Texel {
  int r, g, b, a;
};

// Rows follow one another, four bytes a texel: in a texture 64 wide, (10, 1) starts at byte (64 +
// 10) * 4 = 296. The coordinates are not checked, so they must lie inside the texture.
Texel texel(const Texture& t, int x, int y) {
  const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// One row of the table: a generator wrapped with its colours and arguments, and the size the
// texture must have afterwards. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct Generator {
  const char* name;
  std::function<void(Texture&)> fill;
  int width, height;
};

class Generators : public ::testing::TestWithParam<Generator> {};

TEST_P(Generators, FillEveryTexelAndBumpTheVersion) {
  Texture t;
  // Starting from 3 tells a bump to 4 apart from a version that is reset, and shows that one fill
  // raises it once only.
  t.version = 3;
  GetParam().fill(t);
  EXPECT_EQ(t.width, GetParam().width);
  EXPECT_EQ(t.height, GetParam().height);
  EXPECT_EQ(t.rgba.size(), static_cast<std::size_t>(t.width) * t.height * 4);
  EXPECT_EQ(t.version, 4u);
  GetParam().fill(t);  // painting again replaces, never grows
  EXPECT_EQ(t.rgba.size(), static_cast<std::size_t>(t.width) * t.height * 4);
}

INSTANTIATE_TEST_SUITE_P(
    All, Generators,
    ::testing::Values(
        Generator{"plain", [](Texture& t) { procedural::plain(t, Color::red()); }, 4, 4},
        Generator{"stripes",
                  [](Texture& t) { procedural::stripes(t, Color::red(), Color::blue(), 3); }, 256,
                  256},
        Generator{"checker",
                  [](Texture& t) { procedural::checker(t, Color::red(), Color::blue(), 4, 64); },
                  64, 64},
        Generator{"grass",
                  [](Texture& t) { procedural::grass(t, Color::green(), Color::black(), 4, 128); },
                  128, 128},
        Generator{"net", [](Texture& t) { procedural::net(t, Color::white()); }, 256, 256},
        Generator{"shirt",
                  [](Texture& t) {
                    procedural::numberedShirt(t, Color::red(), Color::white(), Color::white(), 7);
                  },
                  256, 256},
        Generator{"decal", [](Texture& t) { procedural::numberDecal(t, Color::white(), 23); }, 128,
                  128},
        Generator{"sky",
                  [](Texture& t) { procedural::skyGradient(t, Color::blue(), Color::white(), 64); },
                  4, 64}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Procedural, StripesAlternateTheGivenCount) {
  Texture t;
  procedural::stripes(t, Color::red(), Color::blue(), 4, true, 64);
  int changes = 0;
  // Walks along one row and counts colour changes. Red is 255 in one colour and 0 in the other, so
  // that channel alone is enough.
  for (int x = 1; x < t.width; ++x)
    if (texel(t, x, 10).r != texel(t, x - 1, 10).r) ++changes;
  EXPECT_EQ(changes, 7);  // 4 of each colour: 8 bands, 7 edges
  EXPECT_EQ(texel(t, 0, 0).r, 255);
  EXPECT_EQ(texel(t, 63, 0).b, 255);
}

TEST(Procedural, NetHasClearHolesAndSolidStrings) {
  Texture t;
  // 8 cells over 128 texels are 16 texels each, so strings lie at x 0 and 16 and the first cell's
  // middle is at 8.
  procedural::net(t, Color::white(), 8, 0.15f, 128);
  EXPECT_EQ(texel(t, 8, 8).a, 0);     // the middle of a cell
  EXPECT_EQ(texel(t, 0, 8).a, 255);   // on a string
  EXPECT_EQ(texel(t, 16, 5).a, 255);  // the next string along
}

TEST(Procedural, GrassIsTheSameForASeedAndShowsItsBands) {
  Texture a, b, c;
  procedural::grass(a, Color::rgb(100, 180, 80), Color::rgb(60, 120, 40), 2, 64, 5);
  procedural::grass(b, Color::rgb(100, 180, 80), Color::rgb(60, 120, 40), 2, 64, 5);
  procedural::grass(c, Color::rgb(100, 180, 80), Color::rgb(60, 120, 40), 2, 64, 6);
  EXPECT_EQ(a.rgba, b.rgba);
  EXPECT_NE(a.rgba, c.rgba);
  // Averages a whole row, since the grain varies from texel to texel. The two greens are 60 apart,
  // and asking for a gap of only 20 leaves room for the grain.
  auto rowGreen = [&](int y) {
    int sum = 0;
    for (int x = 0; x < a.width; ++x) sum += texel(a, x, y).g;
    return sum / a.width;
  };
  // Two light and two dark bands, 16 rows each: light, dark, light, dark.
  EXPECT_GT(rowGreen(8), rowGreen(24) + 20);
  EXPECT_GT(rowGreen(40), rowGreen(56) + 20);
}

TEST(Procedural, ShirtCarriesItsNumberOnTheBackSeamOrNone) {
  auto numberTexels = [](const Texture& t, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < t.height; ++y)
      for (int x = x0; x < x1; ++x) {
        // Lets the range start left of the seam: in a texture 256 wide, x = -40 wraps to 216.
        Texel p = texel(t, (x + t.width) % t.width, y);
        if (p.r < 10 && p.g < 10 && p.b > 245) ++n;  // the number's colour
      }
    return n;
  };
  Texture with, without;
  procedural::numberedShirt(with, Color::red(), Color::white(), Color::blue(), 10);
  // A negative number means a shirt without one.
  procedural::numberedShirt(without, Color::red(), Color::white(), Color::blue(), -1);
  // The back number straddles u = 0, half on each edge of the texture.
  EXPECT_GT(numberTexels(with, -40, 0), 100);
  EXPECT_GT(numberTexels(with, 0, 40), 100);
  EXPECT_EQ(numberTexels(without, 0, without.width), 0);
}

TEST(Procedural, DigitsAreDistinctAndMeasured) {
  // The set holds whole pixel buffers, so two digits that look alike would collapse into one entry
  // and leave fewer than ten.
  std::set<std::vector<std::uint8_t>> seen;
  for (int d = 0; d <= 9; ++d) {
    Texture t;
    procedural::plain(t, Color::clear(), 8);
    procedural::drawNumber(t, d, 0, 0, 1, Color::white());
    seen.insert(t.rgba);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(procedural::numberWidth(7, 1), 3);
  // Two digits of 3 cells and a gap of 1 make 7 cells, at 3 texels each 21.
  EXPECT_EQ(procedural::numberWidth(42, 3), 21);
}

TEST(Procedural, SkyRunsFromBottomToTop) {
  Texture t;
  procedural::skyGradient(t, Color::blue(), Color::white(), 32);
  // Row 0 is the bottom. The first colour given is the top one, and red tells them apart, as blue
  // is full in both.
  EXPECT_EQ(texel(t, 0, 0).r, 255);
  EXPECT_EQ(texel(t, 0, 31).r, 0);
  EXPECT_EQ(texel(t, 0, 31).b, 255);
}

}  // namespace
}  // namespace zd
