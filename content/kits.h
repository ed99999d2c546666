#pragma once
// The players' looks: every skin's kit (one texture: shirt, sleeves, shorts, socks) and each
// character's face, hair and boots, so the figures tell the skins and the characters apart.
#include <string>

#include "platform/render/character_model.h"
#include "platform/render/texture.h"

namespace zd::content {

// The football rows' outfits 0..4, as the keeper (chmat) and the kicker (shootermat) wear them.
inline constexpr int kFootballOutfits = 5;
Texture& footballOutfit(int index);
// The free-kick wall's kit.
Texture& wallKit();
// Skin `skin` (0..3) of the character `type` (0, 1) of `side` (0 the user's, 1 the rival's).
Texture& sideSkin(int side, int type, int skin, const std::string& name);

struct FigureLook {
  Color skinTone;
  Color hair;
  Color boots;
  CharacterModel::Hair style;
};
FigureLook sideLook(int side, int type);
FigureLook kickerLook();
FigureLook keeperLook();

// Puts a look on a figure, making its materials under `prefix`.
void wear(CharacterModel& m, const FigureLook& look, const std::string& prefix);

}  // namespace zd::content
