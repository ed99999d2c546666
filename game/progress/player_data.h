#pragma once
// The catalogue record of one selectable character: its side and type, the material it is drawn
// with and its skins. Its saved skin state lives in the progress store under keys built from
// side and type, so two records with the same side and type share it. Every operation reads or
// writes the store at once (see progress.h for which store).
//
// Keys, numbers in decimal:
//   "Side" side "Type" type "Tex" index    skin unlocked (1) or locked (0 or missing)
//   "Side" side "Type" type "SelectedTex"  selected skin index (missing = 0)
//   "Side" side "Type" t                   character type t of this side unlocked
// e.g. side 0, type 1, skin 2: Side0Type1Tex2; its selection: Side0Type1SelectedTex.
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace zd {

// A data asset shipped with the content, one per character; not a scene object.
class PlayerData {
 public:
  int side = 0;                      // 0 = Player, 1 = Enemy
  int type = 0;                      // 0 = Football, 1 = Tennis
  Material* material = nullptr;      // the selected skin becomes its main texture
  std::vector<Texture*> texture2Ds;  // the skins; the skin index is the position, skin 0 first

  int getType() const { return type; }
  int getTypeStatus(int t) const;
  void UnlockType(int t) const;
  void UnlockTexture(int index) const;
  void LockTexture(int index) const;
  // Room in the store for UnlockTexture(index), made ahead so the unlock needs no heap.
  void reserveTexture(int index) const;
  int getTextureStatus(int index) const;
  void setSelectedTexture(int index) const;
  int getSelectedTexture() const;

  // Skin `index` of texture2Ds, or nullptr when the list has no such entry.
  Texture* textureAt(int index) const;
  // Puts skin `index` on the material; false (and nothing changed) when either is missing.
  bool wearTexture(int index) const;

  std::string textureKey(int index) const;
  std::string selectedTextureKey() const;
  std::string typeKey(int t) const;
};

}  // namespace zd
