#pragma once
// The match controller of "MainScene": sets the match up from the level catalogue, judges it
// every frame, runs the won and lost sequences and the buttons of the match popups. Each sport's
// pieces, level set-up and rules are its own: `football` (game/football/football_match.h) and
// `tennis` (game/tennis/tennis_match.h); the controller keeps the latches and the end sequences.
// The ad requests are in match_ads.cpp.
#include <string>
#include <vector>

#include "game/football/football_match.h"
#include "game/signals/match_signals.h"
#include "game/tennis/tennis_match.h"
#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class Object;
class UiText;
class AudioSource;
class AdsScript;
class InterstitialSceneAd;
class Ball;
class PlayerData;

class GameManager : public Component, public MatchSignals {
 public:
  // Indices into `popups`.
  static constexpr int kStartPopup = 0;
  static constexpr int kPausePopup = 1;
  static constexpr int kWonPopup = 2;
  static constexpr int kLostPopup = 3;
  static constexpr int kSkipOffer = 4;
  static constexpr int kVideoNotAvailable = 5;

  GameManager();

  AdsScript* AdsObj = nullptr;           // found in the loaded scenes at set-up
  InterstitialSceneAd* fbads = nullptr;  // found in the loaded scenes at set-up
  FootballMatch football;                // the football set, its level set-up and rules
  TennisMatch tennis;                    // the foot-tennis set, its set-up, rules and points
  UiText* instructions = nullptr;
  UiText* wonStars = nullptr;  // the won popup's stars of this win
  UiText* wonText = nullptr;   // the won popup's line; says so when the win is a new best
  // The class-wide signals begoalkeeper, Goal, Tries, Hitter and MaxScoreTennis come from
  // MatchSignals.
  bool fail = false;
  bool win = false;
  bool timer = false;
  std::vector<Object*> popups;
  bool star = false;
  std::vector<Object*> cameras;
  std::vector<AudioSource*> sounds;  // 0: lose and wrong, 1: win and right
  Object* joystick = nullptr;
  std::string game;  // "football" or "Tennis"
  std::vector<PlayerData*> playerData;
  std::vector<PlayerData*> enemyData;

  // --- engine hooks: set-up once at scene start, the match loop every frame
  void start() override;
  void update() override;

  // --- set-up
  Task playtut(Object* obj);

  // --- end sequences and the delayed ad tasks
  Task levelwon();
  Task levellost();
  Task Add1();
  Task Add2();
  Task Add3();
  Task Add4();
  Task Add5();

  // --- actions (buttons; nextLevel also by the rewarded-video unlock)
  void nextLevel();
  void startOk();
  void pauseMenu();
  void resumeGame();
  void restart();
  void Home();
  void nextlevel();
  void skiplevelno();
  void Videonotavailableok();
  void Rateus();

  // Back to program start for the class-wide fields (tests).
  static void resetStatics();

 private:
  void refuse(int mode, int level);
  void footballSetup(int level);
  void tennisSetup(int level);
  void playTutorial(Object* obj);
  void footballRules();
  void tennisRules();
  // Once per match: the won sequence and the Add task `adTask` (1 to 5); `guard` is the
  // foot-tennis ball, whose kick guard goes up with it.
  void startWin(int adTask, Ball* guard);
  void startDelayedAd(int task);
  // The win kept as the level's record when it is the best yet, and shown on the won popup.
  void keepResult();
  // Room for what the match's end writes (store keys, the won line), so the won or lost frame
  // needs no heap.
  void roomForTheEnd(int level);
  // The body of Add1 to Add5: waits 1.5 s, writes `line`, then makes the one request.
  Task delayedAd(const char* line, void (GameManager::*request)());
  void showPopup(int index, bool on);
  void setJoystick(bool on);
  void orbitCameras();
  void applyUnlockLadder();
  void advanceProgress();
  void openStorePage();
  // Ad requests; a missing ad component leaves its request undone.
  void findAds();
  void showBanner();
  void placeBanner();
  void hideBanner();
  void showVideoOrInterstitial();
  void showPreloadedInterstitial();
  void showLocationInterstitial();
  void showSplashDefaultAd();
  void showSceneInterstitial();

  bool refused_ = false;  // no catalogue row for the stored mode and level
};

}  // namespace zd
