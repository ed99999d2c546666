/*
 * Draws for an interstitial in start() and shows it at most once per load, so start() must run
 * before showInterstitial().
 */
#include "platform/ads/interstitial_scene_ad.h"

#include "platform/ads/ad_log.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/offline_ads.h"

namespace zd {

void InterstitialSceneAd::start() {
  adLog("sceneinterstitial", "load");
  OfflineAds* p = OfflineAds::current();
  // With no provider or an empty placement, no draw is made.
  loaded_ = p && !adSettings().sceneInterstitialPlacement.empty() && p->drawFill();
}

void InterstitialSceneAd::showInterstitial() {
  adLog("sceneinterstitial", "show");
  OfflineAds* p = OfflineAds::current();
  // One load per scene: once shown it is gone.
  if (loaded_ && p && p->openOverlay(AdOverlayKind::Interstitial)) loaded_ = false;
}

}  // namespace zd
