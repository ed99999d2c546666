/*
 * Turns calls from the scene into requests to the ad services, taking keys and ids from
 * adSettings(). awake() and start() set the services up and fetch ads ahead, which the show
 * methods later rely on. The banner path stands apart: RequestBanner() builds a view, wires its
 * events to the handlers, which only write to the log, and loads it with the request from
 * CreateAdRequest().
 */
#include "game/ads/ads_script.h"

#include "platform/ads/ad_settings.h"
#include "platform/ads/banner_interstitial_service.h"
#include "platform/ads/location_interstitial_service.h"
#include "platform/ads/rewarded_video_service.h"
#include "platform/ads/splash_ad_service.h"
#include "platform/core/log.h"

namespace zd {

void AdsScript::awake() {
  BannerInterstitialService::setKey(adSettings().bannerInterstitialKey);
  BannerInterstitialService::initialise();
  BannerInterstitialService::preloadInterstitial();
}

void AdsScript::start() {
  RewardedVideoService::initialise(adSettings().rewardedGameId);
  LocationInterstitialService::cacheInterstitial(LocationInterstitialService::kDefaultLocation);
  RequestBannerService::setIosAppPauseOnBackground(true);
  RequestBannerService::initialise(adSettings().requestBannerAppId);
}

AdRequest AdsScript::CreateAdRequest() {
  AdRequest r;
  r.testDevices = {AdRequest::kSimulator, adSettings().requestBannerTestDevice};
  r.keywords = {"game"};
  r.gender = AdGender::Male;
  r.birthday = AdBirthday{1985, 1, 1};
  r.childDirected = false;
  r.extras["color_bg"] = "9B30FF";
  return r;
}

void AdsScript::RequestBanner() {
  // The old view is destroyed and released first; the assignment below alone would build the new
  // view before freeing the old one.
  if (bannerView) {
    bannerView->destroy();
    bannerView.reset();
  }
  bannerView = std::make_unique<RequestBannerView>(adSettings().requestBannerUnitId,
                                                   BannerSize::Smart, BannerPlace::Top);
  // The handlers are set before loadAd(), so an event raised during loading already finds them.
  // They capture this, so they must not be called once this component is gone.
  bannerView->onAdLoaded = [this] { HandleAdLoaded(); };
  bannerView->onAdFailedToLoad = [this](const std::string& m) { HandleAdFailedToLoad(m); };
  bannerView->onAdOpening = [this] { HandleAdOpened(); };
  bannerView->onAdClosed = [this] { HandleAdClosed(); };
  bannerView->onAdLeavingApplication = [this] { HandleAdLeftApplication(); };
  bannerView->loadAd(CreateAdRequest());
}

void AdsScript::ShowPreloadedInterstitial() {
  // With nothing preloaded the call does nothing; no ad is loaded here.
  if (BannerInterstitialService::hasPreloadedInterstitial())
    BannerInterstitialService::showInterstitial();
}

void AdsScript::ShowVideoOrInterstitial() {
  // Only one of the three is asked for; nothing is retried.
  if (RewardedVideoService::isReady(RewardedVideoService::kDefaultPlacement)) {
    RewardedVideoService::show(RewardedVideoService::kDefaultPlacement);
  } else if (BannerInterstitialService::hasPreloadedInterstitial()) {
    BannerInterstitialService::showInterstitial();
  } else {
    // The last resort is asked for without a readiness check.
    SplashAdService::showDefaultAd(SplashMode::Automatic);
  }
}

void AdsScript::ShowLocationInterstitial() {
  LocationInterstitialService::showInterstitial(LocationInterstitialService::kDefaultLocation);
}

void AdsScript::HandleAdLoaded() { debugLog("HandleAdLoaded event received"); }

void AdsScript::HandleAdFailedToLoad(const std::string& message) {
  debugLog("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsScript::HandleAdOpened() { debugLog("HandleAdOpened event received"); }

void AdsScript::HandleAdClosed() { debugLog("HandleAdClosed event received"); }

void AdsScript::HandleAdLeftApplication() { debugLog("HandleAdLeftApplication event received"); }

}  // namespace zd
