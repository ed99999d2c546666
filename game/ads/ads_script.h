#pragma once
// The game's ad glue. Created with the match scene: sets up four ad services and offers the
// three show operations the match uses. The show operations keep no state; they only ask the
// services, at the moment of the call, and never wait.
#include <memory>
#include <string>

#include "platform/ads/request_banner_service.h"
#include "platform/scene/component.h"

namespace zd {

class AdsScript : public Component {
 public:
  // The current banner of the request banner service; replaced by each RequestBanner().
  std::unique_ptr<RequestBannerView> bannerView;

  // Banner and interstitial service: key, initialise, preload an interstitial.
  void awake() override;
  // Rewarded video: initialise. Location interstitial: cache one at the default location.
  // Request banner: pause on background on iOS, initialise.
  void start() override;

  AdRequest CreateAdRequest();
  // Only for scene bindings; no game code calls it.
  void RequestBanner();
  void ShowPreloadedInterstitial();
  // A ready rewarded video, else a preloaded interstitial, else the splash default ad.
  void ShowVideoOrInterstitial();
  void ShowLocationInterstitial();

  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
};

}  // namespace zd
