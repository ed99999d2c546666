/*
 * Handles the main menu's buttons and the Escape key. start finds the ad and sound components and
 * resets progress when no saved quest exists. PlayLevel chooses the next scene from a stored flag,
 * while startGame goes directly to the level select. Exit needs a second step: Exiitscreen shows
 * the question, then Exit quits or noexit returns.
 */
#include "game/menus/mainmenu.h"

#include <string>

#include "game/menus/constids.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/ads/splash_ad_service.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"

namespace zd {

void mainmenu::start() {
  fbads = scene().findComponent<InterstitialSceneAd>();
  if (!audioSource) audioSource = object().getComponent<AudioSource>();
  if (exitScreen) exitScreen->setEnabled(false);
  Time::timeScale = 1;
  // A missing saved quest marks a first start. audioSource is looked up earlier because Reset also
  // plays the click.
  if (!progress::store().hasKey(progress::kSavedQuest)) Reset();
}

void mainmenu::update() {
  // A fresh press, not a held key: the press that brought the player back here from another
  // screen must not open the exit screen as well.
  if (Input::getKeyDown(Key::Escape) && !exitScreenShown()) Exiitscreen();
}

// The layer must be enabled and its object active along with its parents; a layer enabled under an
// inactive parent does not count as shown.
bool mainmenu::exitScreenShown() const {
  return exitScreen && exitScreen->enabled() && exitScreen->object().activeInHierarchy();
}

void mainmenu::PlayLevel() {
  Play_ButtonClickSound();
  SplashAdService::showSplash();
  // Just the value 1 leads to the shop scene; a missing or different value skips it.
  const bool shopOpen = progress::store().getInt(progress::kInAppUnlocked) == 1;
  Runtime::current()->scenes().loadScene(shopOpen ? "InAppPurchase" : "CrazyLevelScene");
}

void mainmenu::startGame() { Runtime::current()->scenes().loadScene("CrazyLevelScene"); }

void mainmenu::Reset() {
  Play_ButtonClickSound();
  progress::reset();
}

void mainmenu::Exiitscreen() {
  Play_ButtonClickSound();
  // The ad is requested even in a scene that has no exit screen.
  if (fbads) fbads->showInterstitial();
  if (!exitScreen) return;
  exitScreen->object().setActive(true);
  exitScreen->setEnabled(true);
}

void mainmenu::Exit() {
  Play_ButtonClickSound();
  System::quit();
}

void mainmenu::noexit() {
  Play_ButtonClickSound();
  // Disabling the layer is enough for exitScreenShown to turn false, so Escape can open it again.
  if (exitScreen) exitScreen->setEnabled(false);
}

void mainmenu::Rateus() {
  Play_ButtonClickSound();
  System::openURL(std::string("market://details?id=") + Constids::PACKAGE_NAME);
}

void mainmenu::more() {
  Play_ButtonClickSound();
  System::openURL(Constids::MORE_APPS_URL);
}

void mainmenu::fb() { Play_ButtonClickSound(); }

void mainmenu::twitter() { Play_ButtonClickSound(); }

void mainmenu::Play_ButtonClickSound() {
  if (audioSource) audioSource->playOneShot(sound_touch, 0.7f);
}

}  // namespace zd
