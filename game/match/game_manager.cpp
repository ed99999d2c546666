#include "game/match/game_manager.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>

#include "game/football/success_camera.h"
#include "game/levels/level_catalogue.h"
#include "game/menus/constids.h"
#include "game/menus/gameplay.h"
#include "game/progress/keys.h"
#include "game/progress/ladder.h"
#include "game/progress/player_data.h"
#include "game/progress/progress.h"
#include "game/tennis/ball.h"
#include "game/tennis/bot.h"
#include "game/tennis/player.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/joystick/joystick.h"
#include "platform/kick/camera_switch.h"
#include "platform/kick/computer_shooter.h"
#include "platform/kick/computer_shot_driver.h"
#include "platform/kick/goalkeeper.h"
#include "platform/kick/keeper_control.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/store/store.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

Store& store() { return progress::store(); }
int stored(std::string_view key) { return store().getInt(key); }

template <class T>
T* entry(const std::vector<T*>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

void setText(UiText* t, int value) {
  if (t) t->text = std::to_string(value);
}

// The texts hold decimal integers as the set-up and the loop write them.
int parseCount(const UiText* t) {
  if (!t) return 0;
  int v = 0;
  const std::string& s = t->text;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

void switchOn(Object* o, bool on = true) {
  if (o) o->setActive(on);
}

}  // namespace

GameManager::GameManager() { Hitter = "Player"; }

void GameManager::resetStatics() { MatchSignals::reset(); }

// ---------------------------------------------------------------- set-up

void GameManager::start() {
  const int mode = stored(progress::kMode);
  debugLog("Mode= " + std::to_string(mode));
  if (mode == progress::kModeFootball)
    debugLog("Levelkey= " + std::to_string(stored(progress::kLevelKey)));
  else if (mode == progress::kModeTennis)
    debugLog("LevelKey1= " + std::to_string(stored(progress::kLevelKey1)));

  const int level = stored(progress::kLevelKey);
  if (!hasLevelRow(mode, level)) {
    refuse(mode, level);
    return;
  }

  showBanner();
  findAds();

  if (mode == progress::kModeFootball) footballSetup(level);
  if (stored(progress::kMode) == progress::kModeTennis) tennisSetup(level);

  placeBanner();
}

// A level without a catalogue row has no target to judge, so it is not played at all.
void GameManager::refuse(int mode, int level) {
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
  for (Object* o : FootballGameObjs) switchOn(o);
  Tries = 0;
  showPopup(kStartPopup, true);
  begoalkeeper = false;

  const FootballRow* row = footballRow(level);
  if (!row) return;
  if (row->tutorial) playTutorial(tut);
  if (row->cubestop) switchOn(cubestop);
  if (chmat) chmat->mainTexture = entry(characters, row->chmatOutfit);
  if (row->tapp) switchOn(tapp);
  if (shootermat) shootermat->mainTexture = entry(characters, row->shooterOutfit);
  if (instructions) instructions->text = std::string(row->objective);
  Tries = row->tries;
  setText(triesleft, Tries);
  if (row->writesScore && score) score->text = "0";

  begoalkeeper = row->keeper;
  shootbyuser = row->userShoots;
  winval = row->winval;
  ComputerShotDriver* driver =
      demoshootai ? demoshootai->getComponent<ComputerShotDriver>() : nullptr;
  if (row->noAutoShot && driver) driver->automaticShot = false;
  if (row->panelLevel >= 0 && goalkeeper)
    if (auto* panel = goalkeeper->getComponent<GoalkeeperPanel>())
      panel->levelControl.setValue(row->panelLevel);
  if (row->forceComputerShot && driver) driver->forcedComputerShot = true;
  if (row->tapp && ComputerShooterControl::shared) ComputerShooterControl::shared->userShot = true;
  debugLog("Football level " + std::to_string(row->level));

  if (row->cubestop)
    for (Object* part : goalparts)
      if (part) part->meshVisible = false;
}

void GameManager::tennisSetup(int level) {
  game = "Tennis";
  for (Object* o : TennisGameObjs) switchOn(o);
  Tries = 0;
  showPopup(kStartPopup, true);
  setJoystick(false);  // back with startOk
  begoalkeeper = false;
  setText(BotScoreTxt, botScore);
  setText(PlayerScoreTxt, playerScore);

  dress(entry(playerData, gameplay::player), gameplay::count);
  dress(entry(enemyData, gameplay::enemy), gameplay::opcount);

  const TennisRow* row = tennisRow(level);
  Object* user = entry(Players, row && row->fixedCharacter ? 1 : gameplay::player);
  switchOn(user);
  if (joystick && user)
    if (auto* stick = joystick->getComponent<Joystick>()) stick->bind(user);
  Object* bot = entry(Bots, gameplay::enemy);
  switchOn(bot);

  if (!row) return;
  if (row->tutorial) playTutorial(tut1);
  if (instructions) instructions->text = std::string(row->objective);
  MaxScoreTennis = row->target;
  setText(PlayerTotalScoreTxt, MaxScoreTennis);
  setText(BotTotalScoreTxt, MaxScoreTennis);
  debugLog("Tennis level " + std::to_string(row->level));
  if (Bot* b = bot ? bot->getComponent<Bot>() : nullptr)
    startTask(b->SettingBotAILevel(static_cast<AILevel>(row->botLevel)));
  if (Player* p = user ? user->getComponent<Player>() : nullptr)
    startTask(p->SettingPlayerLevel(static_cast<PlayerLevel>(row->playerLevel)));
}

void GameManager::playTutorial(Object* obj) {
  if (obj) startTask(playtut(obj));
}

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
  if (!star) Time::timeScale = 0;
  if (ComputerShooterControl::shared) ComputerShooterControl::shared->userShot = shootbyuser;
  setText(triesleft, Tries);
  if (Goal) {
    const int n = parseCount(score) + 1;
    setText(score, n);
    Goal = false;
  }
  if (parseCount(score) == winval) win = true;
  if (begoalkeeper) {
    if (goalkeeper)
      if (auto* panel = goalkeeper->getComponent<KeeperControlPanel>())
        panel->setGoalkeeperMode(true);
    if (camerachanger)
      if (auto* sw = camerachanger->getComponent<CameraSwitch>()) sw->setGoalkeeperMode(true);
  }
  if (!fail && parseCount(triesleft) < 1) {
    fail = true;
    startTask(levellost());
  }
  if (const FootballRow* row = footballRow(stored(progress::kLevelKey))) {
    if (row->keeperLevel != kNoKeeperLevel) GoalkeeperLevel::set(row->keeperLevel);
    if (win) startWin(row->delayedAd, nullptr);
  }
}

void GameManager::tennisRules() {
  if (!win && playerScore == MaxScoreTennis) win = true;
  if (!fail && botScore == MaxScoreTennis) {
    fail = true;
    startTask(levellost());
  }
  if (win) startWin(1, ball);
}

void GameManager::startWin(int adTask, Ball* guard) {
  debugLog("won");
  if (!timer) {
    timer = true;
    if (guard) guard->isGoingToReset = true;  // neither character kicks again
    startTask(levelwon());
    startDelayedAd(adTask);
  }
  win = false;
}

void GameManager::startDelayedAd(int task) {
  using AdTask = Task (GameManager::*)();
  static constexpr AdTask kTasks[] = {&GameManager::Add1, &GameManager::Add2, &GameManager::Add3,
                                      &GameManager::Add4, &GameManager::Add5};
  if (task >= 1 && task <= static_cast<int>(std::size(kTasks)))
    startTask((this->*kTasks[task - 1])());
}

// ---------------------------------------------------------------- scoring and sounds

void GameManager::IncrementScoreSame() {
  if (Hitter == "Player")
    pointToPlayer();
  else if (Hitter == "Bot")
    pointToBot();
  Hitter = "";
}

void GameManager::IncrementScoreOpposite() {
  if (Hitter == "Player") {
    pointToBot();
    PlayWrongSound();
  } else if (Hitter == "Bot") {
    pointToPlayer();
    PlayRightSound();
  }
  Hitter = "";
}

void GameManager::pointToPlayer() {
  ++playerScore;
  setText(PlayerScoreTxt, playerScore);
  debugLog("Player Score : " + std::to_string(playerScore));
}

void GameManager::pointToBot() {
  ++botScore;
  setText(BotScoreTxt, botScore);
  debugLog("Bot Score : " + std::to_string(botScore));
}

void GameManager::PlayWrongSound() {
  if (AudioSource* s = entry(sounds, 0)) s->playOneShot(wrongSound);
}

void GameManager::PlayRightSound() {
  if (AudioSource* s = entry(sounds, 1)) s->playOneShot(rightSound);
}

void GameManager::PlaytHitSound(AudioSource* source) {
  if (!source) return;
  switch (Random::range(0, 3)) {
    case 0:
      source->playOneShot(hitEase);
      break;
    case 1:
      source->playOneShot(hitHard);
      break;
    default:
      source->playOneShot(HitOnlySound);
      break;
  }
}

void GameManager::ResetBall() {
  if (ball) ball->ResetBall();
}

// ---------------------------------------------------------------- end sequences

Task GameManager::levelwon() {
  debugLog("Win Func " + std::to_string(stored(progress::kSavedQuest)));
  if (AudioSource* s = entry(sounds, 1)) s->play();
  orbitCameras();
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
  if (stored(progress::kFailcount) >= 2) {
    showPopup(kSkipOffer, true);
    store().setInt(progress::kFailcount, 0);
  } else {
    showPopup(kLostPopup, true);
  }
  Time::timeScale = 0;
}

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
  applyUnlockLadder();
  win = false;
  Time::timeScale = 0;
  advanceProgress();
}

void GameManager::startOk() {
  showLocationInterstitial();
  star = true;
  Time::timeScale = 1;
  showPopup(kStartPopup, false);
  if (game == "Tennis") setJoystick(true);
}

void GameManager::pauseMenu() {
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
  Time::timeScale = 1;
  Runtime::current()->scenes().loadScene("MainScene");
}

void GameManager::Home() {
  Time::timeScale = 1;
  Runtime::current()->scenes().loadScene("MainMenu");
  hideBanner();
  showPreloadedInterstitial();
}

void GameManager::nextlevel() {
  Time::timeScale = 1;
  Runtime::current()->scenes().loadScene("InAppPurchase");
}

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
  for (int i = 0; i < 2; ++i)
    if (Object* cam = entry(cameras, i))
      if (auto* orbit = cam->getComponent<SuccessCamera>()) orbit->setEnabled(true);
}

void GameManager::dress(PlayerData* record, int skin) {
  if (record) record->wearTexture(skin);
}

void GameManager::applyUnlockLadder() {
  progress::applyMilestone(progress::recordAt(playerData, gameplay::player),
                           progress::recordAt(enemyData, gameplay::enemy));
}

void GameManager::advanceProgress() { progress::advance(); }

void GameManager::openStorePage() {
  System::openURL(std::string("market://details?id=") + Constids::PACKAGE_NAME);
}

}  // namespace zd
