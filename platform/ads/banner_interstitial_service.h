#pragma once
// The banner and interstitial service: one banner strip and one preloaded full-window
// interstitial. Set up with a key and initialise() before anything shows.
// Log lines: "ad banner <request>".
#include <string>

namespace zd {

enum class BannerAlign { TopCenter, TopLeft, TopRight, BottomCenter, BottomLeft, BottomRight };

class BannerInterstitialService {
 public:
  static void setKey(const std::string& key);
  static void initialise();
  // Messages of the service go to the scene object of this name (kept; nothing is sent).
  static void setListener(const std::string& objectName);

  static void showBanner();
  static void hideBanner();
  static void setBannerPosition(BannerAlign align);
  // Top-left corner of the banner in screen pixels, origin top left.
  static void setBannerPosition(float x, float y);
  static bool bannerShown();  // on screen now (asked for, set up and filled)

  static void preloadInterstitial();
  static bool hasPreloadedInterstitial();
  // Shows the preloaded interstitial; nothing when none is loaded.
  static void showInterstitial();
};

}  // namespace zd
