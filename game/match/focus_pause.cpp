/*
 * Watches for lost window focus while input is sampled and, if the setting and the match state
 * allow it, opens the match's own pause menu.
 */
#include "game/match/focus_pause.h"

#include "game/match/game_manager.h"
#include "platform/settings/settings.h"
#include "platform/core/time.h"
#include "platform/input/sdl_input.h"
#include "platform/scene/object.h"

namespace zd {

void FocusPause::sampleInput() {
  if (SdlInput::focusLost()) focusLost();
}

bool FocusPause::playing(const GameManager& gm) {
  // A stopped clock means the match has not started, is paused or is over.
  if (Time::timeScale <= 0) return false;
  for (const Object* p : gm.popups)
    if (p && p->activeInHierarchy()) return false;
  // Not once the match has ended and its end sequence runs.
  return gm.object().activeInHierarchy() && !gm.timer && !gm.fail;
}

void FocusPause::focusLost() {
  if (!Settings::current().pauseOnFocusLoss) return;
  Runtime* rt = Runtime::current();
  // Outside a match scene no controller is found and nothing happens.
  GameManager* gm = rt ? rt->scenes().findComponent<GameManager>() : nullptr;
  if (gm && playing(*gm)) gm->pauseMenu();
}

}  // namespace zd
