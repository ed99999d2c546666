/*
 * Plays an advert and leaves the match according to its outcome. A rewarded video is tried first
 * and reports through AdCallbackhanler(); a preloaded interstitial is the fallback. Both outcomes
 * end in leaveMatch(), with the reward run beforehand on success. If neither advert is ready, the
 * player stays in the match.
 */
#include "game/menus/watchvideo.h"

#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/banner_interstitial_service.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/system/system.h"

namespace zd {

void watchvideo::start() {
  if (!System::onDevice()) return;
  RewardedVideoService::initialise(adSettings().rewardedGameId);
  BannerInterstitialService::initialise();
  BannerInterstitialService::setListener(object().name);
  BannerInterstitialService::preloadInterstitial();
}

void watchvideo::watchVideo() { ShowAd(kPlacement); }

void watchvideo::ShowAd(const std::string& zone) {
  ShowOptions options{[this](ShowResult r) { AdCallbackhanler(r); }};
  if (RewardedVideoService::isReady(zone)) {
    RewardedVideoService::show(zone, std::move(options));
    return;
  }
  // No result callback is passed for an interstitial, so it counts as watched as soon as it has
  // been requested.
  if (BannerInterstitialService::hasPreloadedInterstitial()) {
    BannerInterstitialService::showInterstitial();
    ifVideoWatched();
  }
}

void watchvideo::AdCallbackhanler(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      debugLog("Ad failed");
      ifVideoNotWatched();
      break;
    case ShowResult::Skipped:
      debugLog("Ad Skipped");
      ifVideoNotWatched();
      break;
    case ShowResult::Finished:
      ifVideoWatched();
      break;
  }
}

void watchvideo::ifVideoWatched() {
  if (reward) reward();
  leaveMatch();
}

void watchvideo::ifVideoNotWatched() { leaveMatch(); }

void watchvideo::leaveMatch() {
  // Restores normal speed first, so a pause does not carry over into the next scene.
  Time::timeScale = 1;
  // Read after reward() has run: if that raises "SavedQuest" from 2 to 3, the next scene is
  // InAppPurchase rather than MainMenu.
  const bool early = progress::store().getInt(progress::kSavedQuest) < 3;
  Runtime::current()->scenes().loadScene(early ? "MainMenu" : "InAppPurchase");
}

}  // namespace zd
