#pragma once
// The location interstitial service: caches an interstitial for a named location and shows it
// there later. Log lines: "ad location <request>".
#include <string>

namespace zd {

class LocationInterstitialService {
 public:
  static constexpr const char* kDefaultLocation = "Default";

  static void cacheInterstitial(const std::string& location = kDefaultLocation);
  static bool hasCachedInterstitial(const std::string& location = kDefaultLocation);
  // Shows the cached interstitial of the location; nothing when none is cached.
  static void showInterstitial(const std::string& location = kDefaultLocation);
};

}  // namespace zd
