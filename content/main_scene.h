#pragma once
// The match scene "MainScene": both sets of objects, the popups and the match controller.
//
// Built in steps so the loading screen's bar follows real work:
//   1. the match controller "GameManager" (with watchvideo and its sounds), the ad components
//      ("Ads"), the light
//   2. the football set (content/football_set.cpp), plus the level extras "TapZone" (tapp),
//      "CubeStop" (cubestop) and the orbit camera "FootballSuccessCamera" (cameras[0])
//   3. the foot-tennis set (content/tennis_set.cpp), plus "TennisSuccessCamera" (cameras[1])
//   4. the screen (content/match_ui.cpp)
//
// Names in the UI tree (press buttons with Ui::press; only shown ones are found, so a name that
// appears on several popups reaches the one on screen):
//   popups     "StartPopup" (0), "PausePopup" (1), "WonPopup" (2), "LostPopup" (3),
//              "SkipOffer" (4), "VideoNotAvailable" (5)
//   buttons    "StartButton"    start popup: startOk
//              "PauseButton"    HUD, always shown: pauseMenu
//              "ResumeButton"   pause popup: resumeGame
//              "RestartButton"  pause, won and lost popups: restart
//              "HomeButton"     pause, won and lost popups: Home
//              "NextButton"     won popup: nextlevel (the selection screen)
//              "RateButton"     won popup: Rateus
//              "WatchButton"    skip offer: watchvideo::watchVideo; with no video and no
//                               interstitial to show, the video-unavailable notice
//              "NoButton"       skip offer: skiplevelno
//              "OkButton"       video-unavailable notice: Videonotavailableok
//   texts      "ObjectiveText" (instructions), "ScoreText" (score), "TriesText" (triesleft),
//              "PlayerScoreText", "BotScoreText", "PlayerTargetText", "BotTargetText"
//   overlays   "FootballTutorial" (tut), "TennisTutorial" (tut1)
#include <vector>

#include "platform/scene/scene_manager.h"

namespace zd::content {

std::vector<SceneStep> mainSceneSteps();

}  // namespace zd::content
