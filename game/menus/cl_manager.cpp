/*
 * Tiles are addressed by their order in the container, so its children and levelIcons must follow
 * the level numbers. start compares each position with the saved quest to pick an icon or the
 * lock. A tap passes through setLevel to the set task, where progress::chooseLevel decides whether
 * the loading scene opens.
 */
#include "game/menus/cl_manager.h"

#include <string>

#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_pulse.h"

namespace zd {

namespace {

int savedQuest() { return progress::savedQuest(); }

}  // namespace

// The range check uses tileCount, which is 0 without a container, so callers may pass a stored
// level that has no tile.
Object* CLManager::tile(int i) const {
  if (!container || i < 0 || i >= tileCount()) return nullptr;
  return container->children()[static_cast<std::size_t>(i)];
}

int CLManager::tileCount() const {
  return container ? static_cast<int>(container->children().size()) : 0;
}

// A tile may show its picture through a button, an image or both, so each one present is given the
// new picture.
void CLManager::setTileImage(int i, Texture* image) {
  Object* t = tile(i);
  if (!t) return;
  if (auto* b = t->getComponent<UiButton>()) b->image = image;
  if (auto* img = t->getComponent<UiImage>()) img->texture = image;
}

void CLManager::start() {
  if (!audioSource) audioSource = object().getComponent<AudioSource>();
  level = progress::store().getInt(progress::kLevelKey);
  if (Object* chosen = tile(level))
    if (auto* anim = chosen->getComponent<UiPulse>()) anim->setEnabled(true);
  const int n = tileCount();
  for (int i = 0; i < n; ++i) {
    const int frontier = savedQuest();
    // With a saved quest of 3, tiles 0 to 3 take their icons and tile 4 onwards the lock. An open
    // tile with no entry in levelIcons keeps the picture it had.
    if (i <= frontier && i < static_cast<int>(levelIcons.size())) {
      setTileImage(i, levelIcons[static_cast<std::size_t>(i)]);
    } else if (i > frontier) {
      debugLog("I print is " + std::to_string(i));
      setTileImage(i, lockImage);
    }
  }
  debugLog(std::to_string(savedQuest()));
}

void CLManager::update() {
  if (Input::getKey(Key::Escape)) Runtime::current()->scenes().loadScene("MainMenu");
}

void CLManager::setLevel(int selectedLevel) { startTask(set(selectedLevel)); }

Task CLManager::set(int selectedLevel) {
  // Nothing is checked or stored until this half second has passed.
  co_await wait(0.5);
  debugLog(progress::isFootballLevel(selectedLevel) ? "This is football level"
                                                    : "This is tennis level");
  // Writes "Mode" in every case, "levelKey" only for an unlocked level.
  if (!progress::chooseLevel(selectedLevel)) {
    debugLog("Level locked");
    co_return;
  }
  Runtime::current()->scenes().loadScene("Loading");
}

void CLManager::FirstMode() {
  const int n = tileCount();
  for (int i = 8; i < n; ++i) {
    tile(i)->setActive(false);
    debugLog(std::to_string(i));
    if (i > savedQuest()) setTileImage(i, lockImage);
  }
}

void CLManager::SecondMode() {
  const int n = tileCount();
  // The second bound keeps tile(i) inside the container when it holds fewer than eight tiles.
  for (int i = 0; i <= 7 && i < n; ++i) {
    if (i <= savedQuest())
      tile(i)->setActive(false);
    else
      setTileImage(i, lockImage);
  }
}

void CLManager::Play_ButtonClickSound() {
  if (audioSource) audioSource->playOneShot(sound_touch, 1.0f);
}

}  // namespace zd
