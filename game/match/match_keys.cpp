/*
 * Turns key presses into calls on the match controller, at most one per frame. Each update first
 * hides the listed objects if the match has ended, then reads the three keys, then lets the
 * topmost shown popup decide what the key means. A popup that has no use for the key still
 * swallows it, because the chain stops at the first one shown.
 */
#include "game/match/match_keys.h"

#include "game/match/game_manager.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"

namespace zd {

// A missing entry or an inactive parent counts as not shown, so the key falls through to the next
// popup in the chain.
bool MatchKeys::popupShown(int index) const {
  if (index < 0 || index >= static_cast<int>(game->popups.size())) return false;
  const Object* p = game->popups[static_cast<std::size_t>(index)];
  return p && p->activeInHierarchy();
}

void MatchKeys::update() {
  if (!game) return;
  const bool ended = game->timer || game->fail;
  // Repeated every frame after the end, so an object switched on again later is hidden again.
  if (ended)
    for (Object* o : hiddenOnceEnded)
      if (o && o->activeSelf()) o->setActive(false);

  const bool back = Input::getKeyDown(Key::Escape);
  const bool pause = Input::getKeyDown(Key::P);
  const bool restart = Input::getKeyDown(Key::R);
  if (!back && !pause && !restart) return;

  // The topmost popup first: the notice and the offer come up over the lost popup.
  if (popupShown(GameManager::kVideoNotAvailable)) {
    if (back) game->Videonotavailableok();
  } else if (popupShown(GameManager::kSkipOffer)) {
    if (back) game->skiplevelno();
  } else if (popupShown(GameManager::kWonPopup) || popupShown(GameManager::kLostPopup)) {
    // With R and back pressed in the same frame, the restart wins.
    if (restart)
      game->restart();
    else if (back)
      game->Home();
  } else if (popupShown(GameManager::kPausePopup)) {
    if (restart)
      game->restart();
    else if (back || pause)
      game->resumeGame();
  } else if (popupShown(GameManager::kStartPopup)) {
    if (back) game->Home();
  } else if (!ended && (back || pause)) {
    // R alone does nothing here, since no popup is up.
    game->pauseMenu();
  }
}

}  // namespace zd
