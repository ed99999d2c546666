/*
 * Both requests log themselves, then draw the fill setting once and open the splash overlay on a
 * fill; the mode changes only the log line.
 */
#include "platform/ads/splash_ad_service.h"

#include "platform/ads/ad_log.h"
#include "platform/ads/offline_ads.h"

namespace zd {

namespace {

void showIfFilled() {
  OfflineAds* p = OfflineAds::current();
  if (p && p->drawFill()) p->openOverlay(AdOverlayKind::Splash);
}

}  // namespace

void SplashAdService::showSplash() {
  adLog("splash", "show");
  showIfFilled();
}

void SplashAdService::showDefaultAd(SplashMode mode) {
  adLog("splash", mode == SplashMode::Automatic ? "default automatic" : "default manual");
  showIfFilled();
}

}  // namespace zd
