#pragma once
// The selection screen "InAppPurchase": both sides' characters on their stands, their skins,
// the skin shop and the tutorial panels.
//
// Names in the UI tree:
//   layers   "MainCanvas" (maincanvas), "BuyCar" (buycar), "NotEnough" (notEnoughscr),
//            "NotAvailable" (notavail), "Tutorials"
//   buttons  "PlayButton" (playlevel), "HomeButton" (to "MainMenu"),
//            "PlayerType0Button" / "PlayerType1Button" (selectPlayerType; 1 is secondPlayerBtn),
//            "EnemyType0Button" / "EnemyType1Button" (selectEnemyType; 1 is secondEnemyBtn),
//            "PlayerSkinBack" / "PlayerSkinNext" (backteam / nextteam),
//            "EnemySkinBack" / "EnemySkinNext" (backenemy / nextenemy),
//            "BuySkinButton" (playerselect, on the lock sign), "BuyButton" (buy; never shown),
//            "BuyYesButton" (BUYCAR), "BuyNoButton" (DNTBUYCAR),
//            "WatchVideoButton" (watchVideo, then a rewarded video: ifVideoWatched when it ran
//            to its end, ifVideoNotWatched otherwise, the not-available panel when none is
//            ready), "NotEnoughOkButton" (OK), "NotAvailableOkButton" (PopUpOk),
//            "TutorialOk0" ... "TutorialOk5" (SwitchOffTutorialPanel)
//   objects  "PlayerLock" (Lock), "EnemyLock" (enemyLock), "PriceTag" (prices),
//            "UserCharacter0/1", "RivalCharacter0/1", "TutorialPanel0" ... "TutorialPanel5"
//   texts    "ScoreText" (score), "PlayerSkinText", "EnemySkinText"
#include "platform/scene/scene.h"

namespace zd::content {

void buildSelection(Scene& scene);

}  // namespace zd::content
