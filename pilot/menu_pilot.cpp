/*
 * Reports match results and presses the buttons of menus and result popups. Each act first updates
 * the match watch, then goes by the front scene: a menu scene leads to menus, otherwise a
 * GameManager, if there is one, leads to matchEnd. Both press through pressAfterLook, which
 * remembers one button and its times, so a single press is spread over many frames. sceneChanged
 * clears that memory and makes the watch start afresh.
 */
#include "pilot/menu_pilot.h"

#include <cstdio>

#include "game/match/game_manager.h"
#include "game/match/match_outcome.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/core/time.h"
#include "platform/render/assets.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// Returns a reference, so the no-scene case needs a static empty string that outlives the call.
const std::string& frontName() {
  static const std::string none;
  Runtime* rt = Runtime::current();
  Scene* s = rt ? rt->scenes().activeScene() : nullptr;
  return s ? s->name() : none;
}

// Loading counts as a menu, which keeps the sport pilots at rest, though menus has nothing to
// press there.
bool isMenuScene(const std::string& name) {
  return name == "MainMenu" || name == "CrazyLevelScene" || name == "InAppPurchase" ||
         name == "Loading";
}

GameManager* openMatch() {
  Runtime* rt = Runtime::current();
  return rt ? rt->scenes().findComponent<GameManager>() : nullptr;
}

bool shown(const GameManager& gm, int popup) {
  if (popup < 0 || popup >= static_cast<int>(gm.popups.size())) return false;
  const Object* p = gm.popups[static_cast<std::size_t>(popup)];
  return p && p->activeInHierarchy();
}

bool adUp() { return Ui::findButton("AdClose") || Ui::findButton("AdSkip"); }

}  // namespace

std::string MenuPilot::summary(int level, bool football, bool won, long frames) {
  return "level=" + std::to_string(level) + " mode=" + (football ? "football" : "tennis") +
         " result=" + (won ? "won" : "lost") + " frames=" + std::to_string(frames);
}

bool MenuPilot::handlesScreen() {
  if (isMenuScene(frontName())) return true;
  const GameManager* gm = openMatch();
  return gm &&
         (matchOutcome(*gm) != MatchOutcome::None || shown(*gm, GameManager::kVideoNotAvailable));
}

void MenuPilot::sceneChanged() {
  newScene_ = true;
  // PlayButton is used in two scenes; forgetting the name gives the new scene's button its own
  // look.
  looking_.clear();
  pressedAt_ = -1;
}

void MenuPilot::act(ScriptedInput& /*input*/) {
  watchMatch();
  // Ads belong to the dispatcher; a person does not press what lies under one. The UI is only
  // searched when there is something to press, so a match in play costs nothing here.
  if (isMenuScene(frontName())) {
    if (!adUp()) menus();
  } else if (GameManager* gm = openMatch()) {
    matchEnd(*gm);
  }
}

void MenuPilot::watchMatch() {
  const GameManager* gm = openMatch();
  if (!gm) {
    // Forgetting the match makes the next one count as new even if its object lands at the same
    // address.
    match_ = nullptr;
    return;
  }
  const MatchOutcome outcome = matchOutcome(*gm);
  // A new scene, or the same scene object again after a restart (its result gone).
  if (gm != match_ || newScene_ || (matchReported_ && outcome == MatchOutcome::None)) {
    match_ = gm;
    matchStart_ = Time::frameCount;
    matchReported_ = false;
    newScene_ = false;
  }
  // One report per match: the flag holds until a new match or a restart resets it, so reportNow
  // followed by act does not report twice.
  if (outcome == MatchOutcome::None || matchReported_) return;
  matchReported_ = true;
  ++reported_;
  lastSummary_ = summary(progress::store().getInt(progress::kLevelKey), gm->game == "football",
                         outcome == MatchOutcome::Won, Time::frameCount - matchStart_);
  if (printSummaries) {
    std::printf("%s\n", lastSummary_.c_str());
    std::fflush(stdout);
  }
}

bool MenuPilot::pressAfterLook(const std::string& button) {
  if (!Ui::findButton(button)) return false;
  const double now = Time::unscaledTime;
  // A different button restarts the look and drops the retry wait. A button first seen at 10.0 s
  // is pressed at about 10.6 and, if still there, again at about 13.6.
  if (looking_ != button) {
    looking_ = button;
    lookStart_ = now;
    pressedAt_ = -1;
  }
  if (now - lookStart_ < kLookSeconds) return false;
  if (pressedAt_ >= 0 && now - pressedAt_ < kRetrySeconds) return false;
  pressedAt_ = now;
  return Ui::press(button);
}

// The last tile that shows its level's icon rather than the lock picture.
int MenuPilot::frontierTile() const {
  const Texture* lock = Assets::findTexture("MenuLockTile");
  // With icons on tiles 0 to 2 and locks after them the result is 2; it stays -1 when no tile is
  // open, and menus then presses nothing. The search stops at the first missing number, so tiles
  // must be numbered from 0 without gaps.
  int frontier = -1;
  for (int i = 0;; ++i) {
    UiButton* tile = Ui::findButton("LevelTile" + std::to_string(i));
    if (!tile) break;
    if (tile->image && tile->image != lock) frontier = i;
  }
  return frontier;
}

void MenuPilot::menus() {
  const std::string& scene = frontName();
  if (scene == "MainMenu") {
    pressAfterLook("PlayButton");
  } else if (scene == "CrazyLevelScene") {
    const int tile = frontierTile();
    if (tile >= 0) pressAfterLook("LevelTile" + std::to_string(tile));
  } else if (scene == "InAppPurchase") {
    // One panel is handled per call, highest number first; play is tried only when none of the six
    // buttons is found.
    for (int k = 5; k >= 0; --k) {
      const std::string ok = "TutorialOk" + std::to_string(k);
      if (Ui::findButton(ok)) {
        pressAfterLook(ok);
        return;
      }
    }
    pressAfterLook("PlayButton");
  }
}

void MenuPilot::matchEnd(GameManager& gm) {
  const bool notice = shown(gm, GameManager::kVideoNotAvailable);
  const bool won = shown(gm, GameManager::kWonPopup);
  const bool offer = shown(gm, GameManager::kSkipOffer);
  const bool lost = shown(gm, GameManager::kLostPopup);
  if (!(notice || won || offer || lost) || adUp()) return;
  // The notice outranks the other popups. A skip offer without a video runs WatchButton, OkButton
  // here, which marks the offer declined, then NoButton, and HomeButton on the loss popup.
  if (notice) {
    declinedOffer_ = true;
    pressAfterLook("OkButton");
  } else if (won) {
    declinedOffer_ = false;
    pressAfterLook("NextButton");
  } else if (offer) {
    pressAfterLook(declinedOffer_ ? "NoButton" : "WatchButton");
  } else if (pressAfterLook(declinedOffer_ ? "HomeButton" : "RestartButton")) {
    // Cleared only after a real press: clearing it during the look would switch the choice to
    // RestartButton.
    declinedOffer_ = false;
  }
}

}  // namespace zd
