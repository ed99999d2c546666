/*
 * Runs one match scene from set-up to its end, for football or foot tennis as the stored mode
 * says. start() checks that the level can be judged, makes room for what the end will write and
 * dresses the scene; update() then asks the sport's own rules for a verdict. A win or a loss
 * starts a timed task that turns the cameras, stops time and shows a popup, whose buttons lead on
 * to another scene. The flags star, timer and fail are the latches between these steps, while mode
 * and level live in the progress store and are read from it again.
 */
#include "game/match/game_manager.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "game/football/success_camera.h"
#include "game/levels/level_catalogue.h"
#include "game/menus/constids.h"
#include "game/menus/gameplay.h"
#include "game/progress/keys.h"
#include "game/progress/ladder.h"
#include "game/progress/player_data.h"
#include "game/progress/progress.h"
#include "game/progress/records.h"
#include "game/tennis/ball.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/store/store.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

Store& store() { return progress::store(); }
int stored(std::string_view key) { return store().getInt(key); }

// Null for an index outside the list, so a scene with fewer popups, cameras or sounds simply skips
// that step. A slot inside the list may hold null too, so callers test the result either way.
template <class T>
T* entry(const std::vector<T*>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

void switchOn(Object* o, bool on = true) {
  if (o) o->setActive(on);
}

}  // namespace

// The tennis half gets a pointer to this manager's own sound list, not a copy, so it depends on
// the manager staying in place.
GameManager::GameManager() {
  Hitter = "Player";
  tennis.sources = &sounds;
}

void GameManager::resetStatics() { MatchSignals::reset(); }

// ---------------------------------------------------------------- set-up

void GameManager::start() {
  const int mode = stored(progress::kMode);
  debugLog("Mode= " + std::to_string(mode));
  if (mode == progress::kModeFootball)
    debugLog("Levelkey= " + std::to_string(stored(progress::kLevelKey)));
  else if (mode == progress::kModeTennis)
    debugLog("LevelKey1= " + std::to_string(stored(progress::kLevelKey1)));

  // Both sports look up their row with kLevelKey; kLevelKey1 is only logged above.
  const int level = stored(progress::kLevelKey);
  if (!hasLevelRow(mode, level)) {
    refuse(mode, level);
    return;
  }

  roomForTheEnd(level);
  showBanner();
  findAds();

  if (mode == progress::kModeFootball) footballSetup(level);
  if (stored(progress::kMode) == progress::kModeTennis) tennisSetup(level);

  placeBanner();
}

// A level without a catalogue row has no target to judge, so it is not played at all.
void GameManager::refuse(int mode, int level) {
  // Keeps update() from judging a match that was never set up, should frames still run before the
  // menu replaces the scene.
  refused_ = true;
  if (mode == progress::kModeFootball || mode == progress::kModeTennis)
    debugLog("Level " + std::to_string(level) + " has no " +
             (mode == progress::kModeTennis ? "foot-tennis" : "football") + " row: match refused");
  else
    debugLog("Mode " + std::to_string(mode) +
             " is neither football nor foot tennis: match refused");
  Time::timeScale = 1;
  Runtime::current()->scenes().loadScene("MainMenu");
}

void GameManager::footballSetup(int level) {
  game = "football";
  football.switchOnSet();
  // The defaults go in before the row is applied, so they cannot overwrite anything setUp writes.
  Tries = 0;
  showPopup(kStartPopup, true);
  begoalkeeper = false;
  if (const FootballRow* row = footballRow(level))
    football.setUp(*row, instructions, [this](Object* o) { playTutorial(o); });
}

void GameManager::tennisSetup(int level) {
  game = "Tennis";
  tennis.switchOnSet();
  Tries = 0;
  showPopup(kStartPopup, true);
  setJoystick(false);  // back with startOk
  begoalkeeper = false;
  if (PlayerData* r = entry(playerData, gameplay::player)) r->wearTexture(gameplay::count);
  if (PlayerData* r = entry(enemyData, gameplay::enemy)) r->wearTexture(gameplay::opcount);
  const TennisRow* row = tennisRow(level);
  // The sides come first because setUp needs the result, and they are switched on even when row is
  // null.
  const TennisMatch::Sides sides =
      tennis.switchOnSides(row, gameplay::player, gameplay::enemy, joystick);
  if (row)
    tennis.setUp(
        *row, sides, instructions, [this](Object* o) { playTutorial(o); },
        [this](Task t) { startTask(std::move(t)); });
}

void GameManager::playTutorial(Object* obj) {
  if (obj) startTask(playtut(obj));
}

// obj is used unchecked on both sides of the wait: playTutorial filters out null, and the object
// has to outlive the 7 seconds.
Task GameManager::playtut(Object* obj) {
  obj->setActive(true);
  co_await wait(7);
  obj->setActive(false);
}

// ---------------------------------------------------------------- match loop

void GameManager::update() {
  if (refused_) return;
  if (stored(progress::kMode) == progress::kModeFootball) footballRules();
  if (stored(progress::kMode) == progress::kModeTennis) tennisRules();
}

void GameManager::footballRules() {
  // Holds football still behind the start popup. Until startOk sets star, a time scale of 1 set
  // elsewhere is put back to 0 on the next frame.
  if (!star) Time::timeScale = 0;
  const FootballRow* row = footballRow(stored(progress::kLevelKey));
  const FootballMatch::Verdict v = football.judge(row);
  if (v.won) win = true;
  // fail is set before the task starts, so later frames that still show no tries left cannot start
  // a second lost sequence.
  if (!fail && v.outOfTries) {
    fail = true;
    startTask(levellost());
  }
  if (row && win) startWin(row->delayedAd, nullptr);
}

void GameManager::tennisRules() {
  const TennisMatch::Verdict v = tennis.judge();
  if (!win && v.won) win = true;
  if (!fail && v.lost) {
    fail = true;
    startTask(levellost());
  }
  // Foot tennis has no ad choice in its rows, so each win uses task 1.
  if (win) startWin(1, tennis.ball);
}

void GameManager::startWin(int adTask, Ball* guard) {
  debugLog("won");
  // The verdict can stay won on the following frames and bring control back here; timer lets the
  // record, the sequence and the ad start only once.
  if (!timer) {
    timer = true;
    if (guard) guard->isGoingToReset = true;  // neither character kicks again
    // The record is filed under the stored level, so it has to be kept before levelwon reaches
    // nextLevel and advances the progress.
    keepResult();
    startTask(levelwon());
    startDelayedAd(adTask);
  }
  win = false;
}

void GameManager::startDelayedAd(int task) {
  using AdTask = Task (GameManager::*)();
  static constexpr AdTask kTasks[] = {&GameManager::Add1, &GameManager::Add2, &GameManager::Add3,
                                      &GameManager::Add4, &GameManager::Add5};
  // Task numbers count from 1: 3 picks kTasks[2], which is Add3, while 0 or 6 starts no ad.
  if (task >= 1 && task <= static_cast<int>(std::size(kTasks)))
    startTask((this->*kTasks[task - 1])());
}

// Has to run at set-up, ahead of the end sequences that write these keys and the won text.
void GameManager::roomForTheEnd(int level) {
  progress::reserveRecordKeys(store(), level);
  if (wonText) wonText->text.reserve(80);
  store().reserveKey(progress::kFailcount);
  store().prepareCheckpoint();  // the end asks for one
  progress::reserveLadderKeys(progress::recordAt(playerData, gameplay::player),
                              progress::recordAt(enemyData, gameplay::enemy));
}

void GameManager::keepResult() {
  const int level = stored(progress::kLevelKey);
  progress::LevelRecord r;
  if (game == "football") {
    const FootballRow* row = footballRow(level);
    if (!row) return;
    // The winning shot's try is counted only at the next turn, which never comes.
    const int used = std::clamp(row->tries - Tries + 1, 1, std::max(1, row->tries));
    // With 5 tries and Tries at 2, used is 5 - 2 + 1 = 4; with Tries at 0 the sum is 6 and the
    // clamp brings it to 5. The inner max keeps the upper bound from falling below 1, which
    // std::clamp does not allow.
    r = progress::footballWin(row->winval, used, row->tries, row->keeper);
  } else {
    const TennisRow* row = tennisRow(level);
    if (!row) return;
    r = progress::tennisWin(tennis.playerScore, tennis.botScore, row->target);
  }
  const bool best = progress::keepRecord(store(), level, r);
  if (wonStars) wonStars->text = progress::starsText(r.stars);
  if (wonText) {
    // The 80 matches the reserve in roomForTheEnd; change both together or the assign may have to
    // grow the text.
    FixedText<80> line;
    if (best) line.append("NEW BEST!  ");
    line.append(progress::resultLine(r));
    if (!best) line.append(".  Brilliant!");
    wonText->text.assign(line.view());  // into the room roomForTheEnd made
  }
}

// ---------------------------------------------------------------- end sequences

Task GameManager::levelwon() {
  debugLog("Win Func " + std::to_string(stored(progress::kSavedQuest)));
  if (AudioSource* s = entry(sounds, 1)) s->play();
  orbitCameras();
  // Time stops only after this wait, in nextLevel, because the orbit follows game time: 3 seconds
  // at 40 degrees each is about 120 degrees. The delayed ad, at 1.5 seconds, falls before the
  // popup.
  co_await wait(3);
  nextLevel();
  showPopup(kWonPopup, true);
  if (game == "Tennis") setJoystick(false);
}

Task GameManager::levellost() {
  if (AudioSource* s = entry(sounds, 0)) s->play();
  orbitCameras();
  co_await wait(1.5);
  if (game == "Tennis") setJoystick(false);
  // Saturating, and at or above 2, so a count edited out of its range still leads to the offer.
  const int fails = stored(progress::kFailcount);
  store().setInt(progress::kFailcount, fails < INT32_MAX ? fails + 1 : fails);
  // A stored count of 0 becomes 1 and shows the plain lost popup; the next loss makes it 2, shows
  // the skip offer and starts again from 0.
  if (stored(progress::kFailcount) >= 2) {
    showPopup(kSkipOffer, true);
    store().setInt(progress::kFailcount, 0);
  } else {
    showPopup(kLostPopup, true);
  }
  Time::timeScale = 0;
  // Asked for last, so that the checkpoint covers the updated loss count.
  store().requestCheckpoint();
}

// Only the pointer to the text is kept across the wait, so line must outlive it; the string
// literals passed below do.
Task GameManager::delayedAd(const char* line, void (GameManager::*request)()) {
  co_await wait(1.5);
  debugLog(line);
  (this->*request)();
}

Task GameManager::Add1() { return delayedAd("add1", &GameManager::showVideoOrInterstitial); }
Task GameManager::Add2() { return delayedAd("add2", &GameManager::showSplashDefaultAd); }
Task GameManager::Add3() { return delayedAd("add3", &GameManager::showSceneInterstitial); }
Task GameManager::Add4() { return delayedAd("add4", &GameManager::showPreloadedInterstitial); }
Task GameManager::Add5() { return delayedAd("add5", &GameManager::showSplashDefaultAd); }

// ---------------------------------------------------------------- actions

void GameManager::nextLevel() {
  hideBanner();
  // Runs ahead of advanceProgress, so the ladder works on progress that has not yet moved on.
  applyUnlockLadder();
  win = false;
  Time::timeScale = 0;
  advanceProgress();
  // The match is over: its progress goes into the main file, so a backup of that file alone
  // (or a kill) keeps it.
  store().requestCheckpoint();
}

void GameManager::startOk() {
  showLocationInterstitial();
  // Needed along with the time scale: without star, footballRules would stop time again on the
  // next frame.
  star = true;
  Time::timeScale = 1;
  showPopup(kStartPopup, false);
  if (game == "Tennis") setJoystick(true);
}

void GameManager::pauseMenu() {
  // Once the won or lost sequence runs, a pause would let Home or Restart cut it short: the
  // win's advance or the loss count would never happen.
  if (timer || fail) return;
  showPopup(kPausePopup, true);
  Time::timeScale = 0;
  if (game == "Tennis") setJoystick(false);
}

void GameManager::resumeGame() {
  Time::timeScale = 1;
  showPopup(kPausePopup, false);
  if (game == "Tennis") setJoystick(true);
}

void GameManager::restart() {
  showVideoOrInterstitial();
  // A pause and both end sequences leave time at 0, so it is restored before the new scene loads;
  // Home and nextlevel do the same.
  Time::timeScale = 1;
  Runtime::current()->scenes().loadScene("MainScene");
}

void GameManager::Home() {
  Time::timeScale = 1;
  Runtime::current()->scenes().loadScene("MainMenu");
  hideBanner();
  showPreloadedInterstitial();
}

// Differs from nextLevel by one letter's case: that one settles the won match's progress, this one
// only leaves for the next scene.
void GameManager::nextlevel() {
  Time::timeScale = 1;
  Runtime::current()->scenes().loadScene("InAppPurchase");
}

// Turning down the offer ends where an ordinary loss does, on the lost popup, with time still
// stopped.
void GameManager::skiplevelno() {
  showPopup(kSkipOffer, false);
  showPopup(kLostPopup, true);
}

void GameManager::Videonotavailableok() { showPopup(kVideoNotAvailable, false); }

void GameManager::Rateus() { openStorePage(); }

// ---------------------------------------------------------------- helpers

void GameManager::showPopup(int index, bool on) { switchOn(entry(popups, index), on); }

void GameManager::setJoystick(bool on) { switchOn(joystick, on); }

void GameManager::orbitCameras() {
  // Only the first two cameras are considered, and one without a SuccessCamera is left as it is.
  for (int i = 0; i < 2; ++i)
    if (Object* cam = entry(cameras, i))
      if (auto* orbit = cam->getComponent<SuccessCamera>()) orbit->setEnabled(true);
}

void GameManager::applyUnlockLadder() {
  progress::applyMilestone(progress::recordAt(playerData, gameplay::player),
                           progress::recordAt(enemyData, gameplay::enemy));
}

void GameManager::advanceProgress() { progress::advance(); }

void GameManager::openStorePage() {
  // The market scheme is handled by Android's store app, which opens the page of the given
  // package.
  System::openURL(std::string("market://details?id=") + Constids::PACKAGE_NAME);
}

}  // namespace zd
