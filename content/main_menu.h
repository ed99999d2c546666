#pragma once
// The main menu "MainMenu", its 3D backdrop "MenuBackdrop" (added to the menu screens in the
// background) and "AppIcon", a window-sized view of the game's icon for scripts/screenshots.
//
// Names in the UI tree (press buttons with Ui::press):
//   layers   "MainCanvas" (the menu), "ExitScreen", "ResetConfirm", "SettingsPanel",
//            "Splash" (first menu of a run: a timed bar, then the menu)
//   buttons  "PlayButton" (PlayLevel), "FootballModeButton" / "TennisModeButton"
//            (SelectMode 0 / 1), "SettingsButton", "ShareButton", "RateButton" (Rateus),
//            "MoreGamesButton" (more), "ResetButton" (opens ResetConfirm), "ExitButton"
//            (Exiitscreen); exit screen: "QuitButton" (Exit), "StayButton" (noexit);
//            "ResetYesButton" (Reset), "ResetNoButton"; "SplashSkip" fills the splash bar
//   settings "VolumeDownButton", "VolumeUpButton", "MuteButton", "FullscreenButton",
//            "VsyncButton", "FrameCapButton", "FocusPauseButton", "SettingsCloseButton"
//   texts    "ProgressText", "VolumeText", "ShareNoticeText"
#include "platform/scene/scene.h"

namespace zd::content {

void buildMainMenu(Scene& scene);
void buildMenuBackdrop(Scene& scene);
void buildAppIcon(Scene& scene);

// The splash shows on the first main menu of a run only; tests start a run afresh with this.
void resetMenuSplash();

}  // namespace zd::content
