/*
 * Turns a character's side and type into store keys and goes to the store on each status or
 * selection call, so the record holds no copy that could go stale. Three helpers own the key
 * formats, and writing, reading and reserving share them; a changed format would lose sight of
 * values saved under the old one. Skin textures are handled apart: wearing one neither checks nor
 * saves its status.
 */
#include "game/progress/player_data.h"

#include <cstdio>
#include <string_view>

#include "game/progress/progress.h"

namespace zd {

namespace {

// Keys are built on the stack: reads happen while screens run, and a read needs no heap.
struct Key {
  // Fits the longest key: 11 letters and three ints of at most 11 characters make 44, plus the
  // closing zero.
  char text[48];
  int len;
  // The view points into this Key, so it must not outlive it; a temporary Key lasts until the
  // store call ends.
  operator std::string_view() const { return {text, static_cast<std::size_t>(len)}; }
};

Key texKey(int side, int type, int index) {
  Key k{};
  k.len = std::snprintf(k.text, sizeof k.text, "Side%dType%dTex%d", side, type, index);
  return k;
}
Key selectedKey(int side, int type) {
  Key k{};
  k.len = std::snprintf(k.text, sizeof k.text, "Side%dType%dSelectedTex", side, type);
  return k;
}
Key charKey(int side, int t) {
  Key k{};
  k.len = std::snprintf(k.text, sizeof k.text, "Side%dType%d", side, t);
  return k;
}

}  // namespace

int PlayerData::getTypeStatus(int t) const { return progress::store().getInt(charKey(side, t)); }

void PlayerData::UnlockType(int t) const { progress::store().setInt(charKey(side, t), 1); }

void PlayerData::UnlockTexture(int index) const {
  progress::store().setInt(texKey(side, type, index), 1);
}

void PlayerData::LockTexture(int index) const {
  progress::store().setInt(texKey(side, type, index), 0);
}

void PlayerData::reserveTexture(int index) const {
  progress::store().reserveKey(texKey(side, type, index));
}

int PlayerData::getTextureStatus(int index) const {
  return progress::store().getInt(texKey(side, type, index));
}

void PlayerData::setSelectedTexture(int index) const {
  progress::store().setInt(selectedKey(side, type), index);
}

int PlayerData::getSelectedTexture() const {
  return progress::store().getInt(selectedKey(side, type));
}

Texture* PlayerData::textureAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= texture2Ds.size()) return nullptr;
  return texture2Ds[static_cast<std::size_t>(index)];
}

// Const covers the record, not the material it points to, which changes here.
bool PlayerData::wearTexture(int index) const {
  Texture* t = textureAt(index);
  if (!material || !t) return false;
  material->mainTexture = t;
  return true;
}

std::string PlayerData::textureKey(int index) const {
  return std::string(std::string_view(texKey(side, type, index)));
}

std::string PlayerData::selectedTextureKey() const {
  return std::string(std::string_view(selectedKey(side, type)));
}

std::string PlayerData::typeKey(int t) const {
  return std::string(std::string_view(charKey(side, t)));
}

}  // namespace zd
