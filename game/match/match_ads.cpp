// The match controller's ad requests. No result is read; a missing ad component leaves its
// request undone and the match goes on.
#include "game/ads/ads_script.h"
#include "game/match/game_manager.h"
#include "platform/ads/banner_interstitial_service.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/ads/splash_ad_service.h"
#include "platform/core/log.h"
#include "platform/scene/runtime.h"

namespace zd {

// Fills the two pointers that the requests below test. Until it has run, both are null and those
// requests only write a log line. It needs a current Runtime, which it uses without a test.
void GameManager::findAds() {
  SceneManager& scenes = Runtime::current()->scenes();
  AdsObj = scenes.findComponent<AdsScript>();
  fbads = scenes.findComponent<InterstitialSceneAd>();
}

void GameManager::showBanner() { BannerInterstitialService::showBanner(); }

// Sets the position only; showing the banner is a separate call. The alignment goes first, then
// the pair of numbers.
void GameManager::placeBanner() {
  BannerInterstitialService::setBannerPosition(BannerAlign::TopCenter);
  BannerInterstitialService::setBannerPosition(0.0f, 0.0f);
}

void GameManager::hideBanner() { BannerInterstitialService::hideBanner(); }

// The choice between video and interstitial is left to AdsScript; the controller doesn't learn
// which was shown.
void GameManager::showVideoOrInterstitial() {
  if (AdsObj)
    AdsObj->ShowVideoOrInterstitial();
  else
    debugLog("No AdsScript: ShowVideoOrInterstitial not asked");
}

void GameManager::showPreloadedInterstitial() {
  if (AdsObj)
    AdsObj->ShowPreloadedInterstitial();
  else
    debugLog("No AdsScript: ShowPreloadedInterstitial not asked");
}

void GameManager::showLocationInterstitial() {
  if (AdsObj)
    AdsObj->ShowLocationInterstitial();
  else
    debugLog("No AdsScript: ShowLocationInterstitial not asked");
}

// Goes through a static service, so unlike its neighbours it doesn't depend on what findAds found.
void GameManager::showSplashDefaultAd() { SplashAdService::showDefaultAd(SplashMode::Automatic); }

// The one request that goes through `fbads`; it can still be made when AdsObj is missing, and the
// other way round.
void GameManager::showSceneInterstitial() {
  if (fbads)
    fbads->showInterstitial();
  else
    debugLog("No interstitial scene component: its interstitial not asked");
}

}  // namespace zd
