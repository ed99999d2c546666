/*
 * Applies a level's row to the scene, then judges each frame from the signals and the on-screen
 * texts. setUp() writes Tries, winval and the texts that judge() later reads, so it has to run
 * first. A goal travels from MatchSignals::Goal into the score text, and the win test parses that
 * text back, so whatever changes the text changes the result.
 */
#include "game/football/football_match.h"

#include <charconv>
#include <string>

#include "game/levels/level_catalogue.h"
#include "game/signals/match_signals.h"
#include "platform/core/log.h"
#include "platform/kick/camera_switch.h"
#include "platform/kick/computer_shooter.h"
#include "platform/kick/computer_shot_driver.h"
#include "platform/kick/goalkeeper.h"
#include "platform/kick/keeper_control.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// An index outside the list, such as -1, gives null, and setUp() then assigns that null as the
// texture.
Texture* outfit(const std::vector<Texture*>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

void setText(UiText* t, int value) {
  if (t) t->text = std::to_string(value);
}

// The texts hold decimal integers as the set-up and the loop write them.
int parseCount(const UiText* t) {
  if (!t) return 0;
  // from_chars leaves v alone when the text does not start with a number, so such text counts as
  // 0.
  int v = 0;
  const std::string& s = t->text;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

void switchOn(Object* o) {
  if (o) o->setActive(true);
}

}  // namespace

void FootballMatch::switchOnSet() {
  for (Object* o : FootballGameObjs) switchOn(o);
}

void FootballMatch::setUp(const FootballRow& row, UiText* instructions,
                          const std::function<void(Object*)>& playTutorial) {
  if (row.tutorial && tut && playTutorial) playTutorial(tut);
  if (row.cubestop) switchOn(cubestop);
  if (chmat) chmat->mainTexture = outfit(characters, row.chmatOutfit);
  if (row.tapp) switchOn(tapp);
  if (shootermat) shootermat->mainTexture = outfit(characters, row.shooterOutfit);
  if (instructions) instructions->text = std::string(row.objective);
  MatchSignals::Tries = row.tries;
  setText(triesleft, MatchSignals::Tries);
  if (row.writesScore && score) score->text = "0";

  MatchSignals::begoalkeeper = row.keeper;
  shootbyuser = row.userShoots;
  winval = row.winval;
  ComputerShotDriver* driver =
      demoshootai ? demoshootai->getComponent<ComputerShotDriver>() : nullptr;
  if (row.noAutoShot && driver) driver->automaticShot = false;
  // A negative panelLevel leaves the panel's level as it is.
  if (row.panelLevel >= 0 && goalkeeper)
    if (auto* panel = goalkeeper->getComponent<GoalkeeperPanel>())
      panel->levelControl.setValue(row.panelLevel);
  if (row.forceComputerShot && driver) driver->forcedComputerShot = true;
  if (row.tapp && ComputerShooterControl::shared) ComputerShooterControl::shared->userShot = true;
  debugLog("Football level " + std::to_string(row.level));

  if (row.cubestop)
    for (Object* part : goalparts)
      if (part) part->meshVisible = false;
}

FootballMatch::Verdict FootballMatch::judge(const FootballRow* row) {
  Verdict v;
  if (ComputerShooterControl::shared) ComputerShooterControl::shared->userShot = shootbyuser;
  setText(triesleft, MatchSignals::Tries);
  if (MatchSignals::Goal) {
    setText(score, parseCount(score) + 1);
    // Cleared once booked, or the same goal would be counted again next frame.
    MatchSignals::Goal = false;
  }
  // Tested after the booking, so a goal can win in the frame it is counted: text "2" becomes "3"
  // and meets a winval of 3. The match is exact, not "at least".
  v.won = parseCount(score) == winval;
  if (MatchSignals::begoalkeeper) {
    if (goalkeeper)
      if (auto* panel = goalkeeper->getComponent<KeeperControlPanel>())
        panel->setGoalkeeperMode(true);
    if (camerachanger)
      if (auto* sw = camerachanger->getComponent<CameraSwitch>()) sw->setGoalkeeperMode(true);
  }
  v.outOfTries = parseCount(triesleft) < 1;
  if (row && row->keeperLevel != kNoKeeperLevel) GoalkeeperLevel::set(row->keeperLevel);
  return v;
}

}  // namespace zd
