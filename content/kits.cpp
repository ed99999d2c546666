/*
 * Holds the kits and looks of the football figures and turns them into textures and materials. A
 * kit is a KitLook made by look(), kept in a fixed table, copied to receive its shirt number and
 * painted by procedural::kit under a texture name. Looks travel separately: a FigureLook carries
 * body, hair and boots, and wear() puts it on a model without touching the shirt.
 */
#include "content/kits.h"

#include <algorithm>
#include <array>

#include "content/build_helpers.h"
#include "platform/render/assets.h"
#include "platform/render/procedural.h"

namespace zd::content {

namespace {

using procedural::KitLook;
using procedural::KitPattern;

constexpr Color kWhite = Color::white();
constexpr Color kBlack = Color::rgb(28, 28, 34);

// Most parameters are colours, so two swapped arguments still compile and only show on the painted
// shirt. The number is not set here; callers that want one set it on their copy.
KitLook look(Color shirt, Color second, Color trim, Color sleeves, Color shorts, Color socks,
             KitPattern pattern, Color numberColor) {
  KitLook k;
  k.shirt = shirt;
  k.second = second;
  k.trim = trim;
  k.sleeves = sleeves;
  k.shorts = shorts;
  k.socks = socks;
  k.pattern = pattern;
  k.numberColor = numberColor;
  return k;
}

// Skin 0 of each side is the free one; the ladder opens 1 and 2, the shop sells up to 3. Each
// differs from the others in its shirt pattern and in the colour of its shorts and socks, not
// only in the shirt's colour.
const std::array<KitLook, 4>& sideKits(int side) {
  // Both tables are built once, on first use, and the returned reference stays valid. They are
  // const, so sideSkin copies an entry before giving it a number.
  static const std::array<KitLook, 4> kUser = {
      look(Color::rgb(30, 110, 220), Color::rgb(30, 110, 220), kWhite, Color::rgb(30, 110, 220),
           kWhite, Color::rgb(30, 110, 220), KitPattern::Plain, kWhite),
      look(Color::rgb(225, 50, 45), kWhite, kWhite, Color::rgb(225, 50, 45), kBlack,
           Color::rgb(225, 50, 45), KitPattern::Stripes, kBlack),
      look(Color::rgb(250, 200, 40), Color::rgb(30, 140, 70), Color::rgb(30, 140, 70),
           Color::rgb(250, 200, 40), Color::rgb(30, 140, 70), Color::rgb(250, 200, 40),
           KitPattern::Sash, Color::rgb(20, 60, 30)),
      look(kBlack, Color::rgb(250, 196, 40), Color::rgb(250, 196, 40), kBlack, kBlack, kBlack,
           KitPattern::Hoops, Color::rgb(250, 196, 40)),
  };
  static const std::array<KitLook, 4> kRival = {
      look(Color::rgb(210, 40, 90), Color::rgb(210, 40, 90), kBlack, Color::rgb(210, 40, 90),
           kBlack, Color::rgb(210, 40, 90), KitPattern::Plain, kWhite),
      look(Color::rgb(40, 170, 90), kWhite, kWhite, Color::rgb(40, 170, 90), kWhite,
           Color::rgb(40, 170, 90), KitPattern::Hoops, kBlack),
      look(Color::rgb(245, 140, 30), kBlack, kBlack, Color::rgb(245, 140, 30), kBlack,
           Color::rgb(245, 140, 30), KitPattern::Halves, kWhite),
      look(Color::rgb(120, 60, 200), kWhite, kWhite, Color::rgb(120, 60, 200),
           Color::rgb(120, 60, 200), kWhite, KitPattern::Sash, kWhite),
  };
  // Any side other than 0 gets the rival kits.
  return side == 0 ? kUser : kRival;
}

}  // namespace

// Takes any index and brings it into range first, so -1 gives outfit 0 and 9 gives the last one.
// The texture name uses the corrected index, so an out-of-range request shares its texture with
// the nearest outfit.
Texture& footballOutfit(int index) {
  // The number of rows must follow kFootballOutfits: too many fail to compile, but missing ones
  // are silently filled with default kits.
  static const std::array<KitLook, kFootballOutfits> kOutfits = {
      look(Color::rgb(230, 60, 40), Color::rgb(230, 60, 40), kWhite, Color::rgb(230, 60, 40),
           kBlack, Color::rgb(230, 60, 40), KitPattern::Plain, kWhite),
      look(Color::rgb(30, 110, 220), Color::rgb(30, 110, 220), kWhite, Color::rgb(30, 110, 220),
           kWhite, kWhite, KitPattern::Plain, kWhite),
      look(Color::rgb(250, 200, 40), Color::rgb(250, 200, 40), kBlack, Color::rgb(250, 200, 40),
           kBlack, Color::rgb(250, 200, 40), KitPattern::Plain, kBlack),
      look(Color::rgb(40, 170, 90), kWhite, kWhite, Color::rgb(40, 170, 90), kWhite,
           Color::rgb(40, 170, 90), KitPattern::Hoops, kBlack),
      look(Color::rgb(130, 60, 200), Color::rgb(250, 200, 40), Color::rgb(250, 200, 40),
           Color::rgb(130, 60, 200), Color::rgb(130, 60, 200), Color::rgb(250, 200, 40),
           KitPattern::Stripes, kWhite),
  };
  const int i = std::clamp(index, 0, kFootballOutfits - 1);
  return Assets::texture("FootballOutfit" + std::to_string(i), [i](Texture& t) {
    KitLook k = kOutfits[static_cast<std::size_t>(i)];
    // Outfit 0 wears number 1, the others 9. The number is part of the painted texture, which is
    // why the models in the set have theirs at 0.
    k.number = i == 0 ? 1 : 9;
    procedural::kit(t, k);
  });
}

Texture& wallKit() {
  return Assets::texture("FootballWallKit", [](Texture& t) {
    procedural::kit(t, look(Color::rgb(200, 40, 40), Color::rgb(200, 40, 40), kWhite,
                            Color::rgb(200, 40, 40), kWhite, Color::rgb(200, 40, 40),
                            KitPattern::Plain, kWhite));
  });
}

// The name identifies the texture, so it has to differ for each combination of side, type and
// skin. For any type other than 0 the kits are shifted by two: skins 0, 1, 2, 3 wear kits 2, 3, 0,
// 1.
Texture& sideSkin(int side, int type, int skin, const std::string& name) {
  return Assets::texture(name, [side, type, skin](Texture& t) {
    // The second character of a side wears the kits in another order.
    const int k = type == 0 ? skin : (skin + 2) % 4;
    // The clamp keeps the lookup inside the four kits: skin 6 of type 0 wears kit 3.
    KitLook kit = sideKits(side)[static_cast<std::size_t>(std::clamp(k, 0, 3))];
    kit.number = type == 0 ? 7 : 10;
    procedural::kit(t, kit);
  });
}

FigureLook sideLook(int side, int type) {
  using Hair = CharacterModel::Hair;
  // Two looks for each side; any side or type other than 0 falls to the second choice, so no input
  // is left without a look.
  if (side == 0)
    return type == 0 ? FigureLook{Color::rgb(236, 188, 150), Color::rgb(60, 40, 24),
                                  Color::rgb(30, 30, 36), Hair::Short}
                     : FigureLook{Color::rgb(150, 100, 70), Color::rgb(20, 18, 16),
                                  Color::rgb(240, 240, 240), Hair::Curly};
  return type == 0 ? FigureLook{Color::rgb(230, 180, 140), Color::rgb(214, 170, 90),
                                Color::rgb(230, 60, 40), Hair::Quiff}
                   : FigureLook{Color::rgb(120, 80, 56), Color::rgb(24, 20, 18),
                                Color::rgb(40, 40, 44), Hair::Mohawk};
}

FigureLook kickerLook() {
  return {Color::rgb(226, 180, 140), Color::rgb(40, 28, 20), Color::rgb(20, 20, 24),
          CharacterModel::Hair::Quiff};
}

FigureLook keeperLook() {
  return {Color::rgb(200, 150, 110), Color::rgb(30, 24, 20), Color::rgb(20, 20, 24),
          CharacterModel::Hair::Buzz};
}

// The prefix names the materials, so models dressed with the same prefix share them and the last
// colours given apply to all. The skin is left for the caller to set.
void wear(CharacterModel& m, const FigureLook& look, const std::string& prefix) {
  m.body = &material(prefix + "Body", look.skinTone);
  m.hair = &material(prefix + "Hair", look.hair);
  m.shoes = &material(prefix + "Boots", look.boots);
  m.hairStyle = look.style;
  // Clears any separate shorts and socks, since their colours are already part of the painted kit.
  m.shorts = nullptr;
  m.socks = nullptr;
}

}  // namespace zd::content
