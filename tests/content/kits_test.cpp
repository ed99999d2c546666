// The skins a player picks between, and the outfits the football rows hand out, must be told
// apart at a glance: not only by the shirt's colour but by the rest of the kit.
#include "content/kits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/procedural.h"

namespace zd {
namespace {

using procedural::KitBand;

Color bandMean(Texture& t, KitBand b) {
  t.drawPending();
  double sum[3] = {0, 0, 0};
  int n = 0;
  const int y0 = static_cast<int>(b.v0 * t.height), y1 = static_cast<int>(b.v1 * t.height);
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < t.width; ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4 + c];
  return Color(static_cast<float>(sum[0] / n / 255), static_cast<float>(sum[1] / n / 255),
               static_cast<float>(sum[2] / n / 255));
}

float apart(Color a, Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// How many of shirt, shorts and socks look clearly different.
int differingParts(Texture& a, Texture& b) {
  int n = 0;
  for (KitBand band : {procedural::kKitShirt, procedural::kKitShorts, procedural::kKitSocks})
    if (apart(bandMean(a, band), bandMean(b, band)) > 0.2f) ++n;
  return n;
}

void expectAllApart(const std::vector<Texture*>& kits, int parts, const std::string& what) {
  for (std::size_t i = 0; i < kits.size(); ++i)
    for (std::size_t j = i + 1; j < kits.size(); ++j)
      EXPECT_GE(differingParts(*kits[i], *kits[j]), parts)
          << what << ": kits " << i << " and " << j << " look alike";
}

TEST(Kits, EverySkinOfACharacterDiffersInAtLeastTwoPartsOfTheKit) {
  for (int side = 0; side < 2; ++side)
    for (int type = 0; type < 2; ++type) {
      std::vector<Texture*> skins;
      for (int k = 0; k < 4; ++k)
        skins.push_back(&content::sideSkin(
            side, type, k,
            "test.kit." + std::to_string(side) + "." + std::to_string(type) + "." +
                std::to_string(k)));
      expectAllApart(skins, 2, "side " + std::to_string(side) + " type " + std::to_string(type));
    }
}

TEST(Kits, TheTwoSidesMeetInDifferentKits) {
  // Any skin of the user's against any skin of the rival's: the match shows both at once.
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      Texture& user = content::sideSkin(0, 0, a, "test.meet.user." + std::to_string(a));
      Texture& rival = content::sideSkin(1, 0, b, "test.meet.rival." + std::to_string(b));
      EXPECT_GE(differingParts(user, rival), 1) << "user skin " << a << ", rival skin " << b;
    }
}

TEST(Kits, TheFootballOutfitsDifferFromEachOther) {
  std::vector<Texture*> outfits;
  for (int i = 0; i < content::kFootballOutfits; ++i) outfits.push_back(&content::footballOutfit(i));
  expectAllApart(outfits, 2, "football outfits");
}

}  // namespace
}  // namespace zd
