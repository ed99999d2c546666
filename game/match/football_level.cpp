// The football half of the match controller: a level's set-up from its catalogue row, and the
// rules judged every frame.
#include "game/levels/level_catalogue.h"
#include "game/match/game_manager.h"
#include "game/match/match_detail.h"
#include "game/progress/keys.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kick/camera_switch.h"
#include "platform/kick/computer_shooter.h"
#include "platform/kick/computer_shot_driver.h"
#include "platform/kick/goalkeeper.h"
#include "platform/kick/keeper_control.h"
#include "platform/render/texture.h"

namespace zd {

using namespace match_detail;

// Clears the old state and shows the start popup before the row is looked up, so a level without a
// row ends here with zero tries.
void GameManager::footballSetup(int level) {
  game = "football";
  for (Object* o : FootballGameObjs) switchOn(o);
  Tries = 0;
  showPopup(kStartPopup, true);
  begoalkeeper = false;

  const FootballRow* row = footballRow(level);
  if (!row) return;
  if (row->tutorial) playTutorial(tut);
  if (row->cubestop) switchOn(cubestop);
  // An outfit index outside the list gives a null texture.
  if (chmat) chmat->mainTexture = entry(characters, row->chmatOutfit);
  if (row->tapp) switchOn(tapp);
  if (shootermat) shootermat->mainTexture = entry(characters, row->shooterOutfit);
  if (instructions) instructions->text = std::string(row->objective);
  Tries = row->tries;
  setText(triesleft, Tries);
  // The label is also the counter that footballRules parses, so this text is where the count
  // begins.
  if (row->writesScore && score) score->text = "0";

  begoalkeeper = row->keeper;
  shootbyuser = row->userShoots;
  winval = row->winval;
  ComputerShotDriver* driver =
      demoshootai ? demoshootai->getComponent<ComputerShotDriver>() : nullptr;
  if (row->noAutoShot && driver) driver->automaticShot = false;
  // A negative panelLevel leaves the panel's control as it is.
  if (row->panelLevel >= 0 && goalkeeper)
    if (auto* panel = goalkeeper->getComponent<GoalkeeperPanel>())
      panel->levelControl.setValue(row->panelLevel);
  if (row->forceComputerShot && driver) driver->forcedComputerShot = true;
  if (row->tapp && ComputerShooterControl::shared) ComputerShooterControl::shared->userShot = true;
  debugLog("Football level " + std::to_string(row->level));

  // Just the meshes are hidden; the objects are not switched off.
  if (row->cubestop)
    for (Object* part : goalparts)
      if (part) part->meshVisible = false;
}

// Judges one frame. The labels hold the numbers being judged, so each is written before it is
// parsed: triesleft from Tries first, then the score.
void GameManager::footballRules() {
  if (!star) Time::timeScale = 0;
  if (ComputerShooterControl::shared) ComputerShooterControl::shared->userShot = shootbyuser;
  setText(triesleft, Tries);
  // Goal is a one-frame request. A score of 2 becomes 3 and the flag is cleared, or the same goal
  // would count again next frame.
  if (Goal) {
    const int n = parseCount(score) + 1;
    setText(score, n);
    Goal = false;
  }
  // Equality is enough because the score grows by at most one per frame.
  if (parseCount(score) == winval) win = true;
  if (begoalkeeper) {
    if (goalkeeper)
      if (auto* panel = goalkeeper->getComponent<KeeperControlPanel>())
        panel->setGoalkeeperMode(true);
    if (camerachanger)
      if (auto* sw = camerachanger->getComponent<CameraSwitch>()) sw->setGoalkeeperMode(true);
  }
  // fail makes the lost sequence start once, although the tries stay below 1 in later frames.
  if (!fail && parseCount(triesleft) < 1) {
    fail = true;
    startTask(levellost());
  }
  if (const FootballRow* row = footballRow(stored(progress::kLevelKey))) {
    if (row->keeperLevel != kNoKeeperLevel) GoalkeeperLevel::set(row->keeperLevel);
    if (win) startWin(row->delayedAd, nullptr);
  }
}

}  // namespace zd
