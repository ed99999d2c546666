/*
 * Derives a match's outcome from which end popup is on screen, not from the controller's `win`,
 * `fail` and `timer` flags, so a decided match still reads None until its popup appears.
 */
#include "game/match/match_outcome.h"

#include "game/match/game_manager.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"

namespace zd {

namespace {

// An index outside the list, or an empty entry, reads as not shown.
bool popupShown(const GameManager& gm, int index) {
  if (index < 0 || index >= static_cast<int>(gm.popups.size())) return false;
  const Object* p = gm.popups[static_cast<std::size_t>(index)];
  return p && p->activeInHierarchy();
}

}  // namespace

MatchOutcome matchOutcome(const GameManager& gm) {
  // Tested first, so Won is the answer if both kinds of popup were up.
  if (popupShown(gm, GameManager::kWonPopup)) return MatchOutcome::Won;
  if (popupShown(gm, GameManager::kLostPopup) || popupShown(gm, GameManager::kSkipOffer))
    return MatchOutcome::Lost;
  return MatchOutcome::None;
}

MatchOutcome matchOutcome(const SceneManager& scenes) {
  const GameManager* gm = scenes.findComponent<GameManager>();
  return gm ? matchOutcome(*gm) : MatchOutcome::None;
}

const char* outcomeName(MatchOutcome o) {
  switch (o) {
    case MatchOutcome::Won:
      return "won";
    case MatchOutcome::Lost:
      return "lost";
    case MatchOutcome::None:
      break;
  }
  // Reached for None and for a value outside the enum, so the caller never gets a null name.
  return "none";
}

}  // namespace zd
