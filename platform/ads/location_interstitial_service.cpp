/*
 * Keeps one cached flag per location name in the current OfflineAds: caching draws a fill for it,
 * and a show that opens the overlay spends it. No key or set-up call is needed first.
 */
#include "platform/ads/location_interstitial_service.h"

#include "platform/ads/ad_log.h"
#include "platform/ads/offline_ads.h"

namespace zd {

void LocationInterstitialService::cacheInterstitial(const std::string& location) {
  adLog("location", "cache ", location);
  OfflineAds* p = OfflineAds::current();
  if (!p) return;
  // Indexing adds an unknown location as false, and a failed draw leaves it false, so the next
  // call draws again.
  bool& cached = p->locationCached[location];
  if (!cached) cached = p->drawFill();
}

bool LocationInterstitialService::hasCachedInterstitial(const std::string& location) {
  OfflineAds* p = OfflineAds::current();
  bool cached = false;
  if (p) {
    auto it = p->locationCached.find(location);
    cached = it != p->locationCached.end() && it->second;
  }
  adLog("location", "ready ", location, " ", yesNo(cached));
  return cached;
}

void LocationInterstitialService::showInterstitial(const std::string& location) {
  adLog("location", "show ", location);
  OfflineAds* p = OfflineAds::current();
  if (!p) return;
  auto it = p->locationCached.find(location);
  if (it == p->locationCached.end() || !it->second) return;
  if (p->openOverlay(AdOverlayKind::Interstitial)) it->second = false;
}

}  // namespace zd
