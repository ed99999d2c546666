/*
 * Turns banner and interstitial requests into changes of the banner state held by the current
 * OfflineAds; with no provider they have no effect beyond their log line. setKey() must come
 * before initialise(), and until the service is up, showing and preloading do nothing. Banner
 * changes reach the screen through refresh(), while the interstitial takes the provider's one
 * overlay and is loaded again from its close callback.
 */
#include "platform/ads/banner_interstitial_service.h"

#include <cstdio>

#include "platform/ads/ad_log.h"
#include "platform/ads/offline_ads.h"

namespace zd {

namespace {

const char* alignName(BannerAlign a) {
  switch (a) {
    case BannerAlign::TopCenter:
      return "top-center";
    case BannerAlign::TopLeft:
      return "top-left";
    case BannerAlign::TopRight:
      return "top-right";
    case BannerAlign::BottomCenter:
      return "bottom-center";
    case BannerAlign::BottomLeft:
      return "bottom-left";
    case BannerAlign::BottomRight:
      return "bottom-right";
  }
  return "?";
}

// The service has an interstitial loaded again soon after one closes.
void reloadAfterClose() {
  // A draw that gives no ad leaves the flag false and is not repeated here; the next
  // preloadInterstitial() draws again.
  OfflineAds* p = OfflineAds::current();
  if (p && p->banner.initialised && !p->banner.interstitialLoaded)
    p->banner.interstitialLoaded = p->drawFill();
}

}  // namespace

void BannerInterstitialService::setKey(const std::string& key) {
  adLog("banner", "key");
  // Only whether a key was given is kept. It takes effect at the next initialise(), and an empty
  // key clears it.
  if (OfflineAds* p = OfflineAds::current()) p->banner.keySet = !key.empty();
}

void BannerInterstitialService::initialise() {
  adLog("banner", "init");
  // Without a key the service never comes up.
  if (OfflineAds* p = OfflineAds::current()) p->banner.initialised = p->banner.keySet;
}

void BannerInterstitialService::setListener(const std::string& objectName) {
  adLog("banner", "listener ", objectName);
  if (OfflineAds* p = OfflineAds::current()) p->banner.listener = objectName;
}

void BannerInterstitialService::showBanner() {
  adLog("banner", "show");
  OfflineAds* p = OfflineAds::current();
  // A banner already asked for keeps its first fill answer: calling again draws nothing new, and
  // one that got no ad stays empty until hideBanner() withdraws the request.
  if (!p || !p->banner.initialised || p->banner.wanted) return;
  p->banner.wanted = true;
  p->banner.filled = p->drawFill();
  p->refresh();
}

void BannerInterstitialService::hideBanner() {
  adLog("banner", "hide");
  OfflineAds* p = OfflineAds::current();
  if (!p) return;
  p->banner.wanted = false;
  p->refresh();
}

void BannerInterstitialService::setBannerPosition(BannerAlign align) {
  adLog("banner", "position ", alignName(align));
  OfflineAds* p = OfflineAds::current();
  if (!p) return;
  p->banner.align = align;
  // The alignment takes over again from an earlier pixel position.
  p->banner.pixelPlaced = false;
  p->refresh();
}

void BannerInterstitialService::setBannerPosition(float x, float y) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "position %g %g", static_cast<double>(x), static_cast<double>(y));
  adLog("banner", buf);
  OfflineAds* p = OfflineAds::current();
  if (!p) return;
  p->banner.pixelPlaced = true;
  p->banner.x = x;
  p->banner.y = y;
  p->refresh();
}

bool BannerInterstitialService::bannerShown() {
  OfflineAds* p = OfflineAds::current();
  return p && p->banner.initialised && p->banner.wanted && p->banner.filled;
}

void BannerInterstitialService::preloadInterstitial() {
  adLog("banner", "interstitial preload");
  OfflineAds* p = OfflineAds::current();
  if (p && p->banner.initialised && !p->banner.interstitialLoaded)
    p->banner.interstitialLoaded = p->drawFill();
}

bool BannerInterstitialService::hasPreloadedInterstitial() {
  OfflineAds* p = OfflineAds::current();
  bool loaded = p && p->banner.initialised && p->banner.interstitialLoaded;
  adLog("banner", "interstitial ready ", yesNo(loaded));
  return loaded;
}

void BannerInterstitialService::showInterstitial() {
  adLog("banner", "interstitial show");
  OfflineAds* p = OfflineAds::current();
  if (!p || !p->banner.initialised || !p->banner.interstitialLoaded) return;
  // The loaded ad is spent only if the overlay opened; with another ad already up it is kept for a
  // later call.
  if (p->openOverlay(AdOverlayKind::Interstitial, reloadAfterClose))
    p->banner.interstitialLoaded = false;
}

}  // namespace zd
