// The offline provider: fill decides readiness, ads show as overlays in a layer that outlives
// scene changes, and results come back on the main loop.
#include "platform/ads/offline_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/ads/banner_interstitial_service.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/ads/location_interstitial_service.h"
#include "platform/ads/request_banner_service.h"
#include "platform/ads/rewarded_video_service.h"
#include "platform/ads/splash_ad_service.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "tests/platform/ads/ads_fixture.h"

namespace zd {
namespace {

using Ads = test::AdsFixture;

// Brings the preloading services to the state the game would have them in. The key goes in before
// initialise, because a preload without a key loads nothing. What ends up ready depends on
// OfflineAds::fill at the moment of the call, so a test sets the fill first.
void setUpServices() {
  BannerInterstitialService::setKey(adSettings().bannerInterstitialKey);
  BannerInterstitialService::initialise();
  BannerInterstitialService::preloadInterstitial();
  RewardedVideoService::initialise(adSettings().rewardedGameId);
  LocationInterstitialService::cacheInterstitial();
}

// Runs the same checks under both fills, so each service must agree with the single switch. Both
// rounds share one provider, so everything the first round loaded has to be wiped before the
// second.
TEST_F(Ads, FillDecidesWhatEveryServiceHasReady) {
  for (AdFill f : {AdFill::Fill, AdFill::NoFill}) {
    SCOPED_TRACE(f == AdFill::Fill ? "fill" : "nofill");
    bool want = f == AdFill::Fill;
    OfflineAds::fill = f;
    // The Fill round leaves its splash up and its ads loaded. Without these resets the NoFill
    // round would find them and report ads as ready.
    ads.closeOverlay();
    ads.banner = {};
    ads.rewarded = {};
    ads.locationCached.clear();
    // The component's own ad is loaded as its scene starts, so the scene is opened again in each
    // round, after the fill has been set.
    rt.scenes().registerScene(
        "Field", [](Scene& s) { s.createObject("Menu").addComponent<InterstitialSceneAd>(); });
    rt.scenes().loadScene("Field");
    frames(1);
    setUpServices();
    EXPECT_EQ(BannerInterstitialService::hasPreloadedInterstitial(), want);
    EXPECT_EQ(RewardedVideoService::isReady("rewardedVideo"), want);
    EXPECT_EQ(LocationInterstitialService::hasCachedInterstitial(), want);
    EXPECT_EQ(rt.scenes().findComponent<InterstitialSceneAd>()->isLoaded(), want);
    BannerInterstitialService::showBanner();
    EXPECT_EQ(shown("AdBanner"), want);
    SplashAdService::showSplash();
    EXPECT_EQ(ads.overlay(), want ? AdOverlayKind::Splash : AdOverlayKind::None);
  }
}

// The default: nothing to see, and a rewarded video is ready and done at once.
TEST_F(Ads, AQuietFillShowsNothingAndGivesTheRewardAtOnce) {
  // Set before the scene opens and the services start, since both load under the fill they find.
  // Only the rewarded video counts as ready here; the interstitials report nothing to show, so
  // callers skip them.
  OfflineAds::fill = AdFill::Quiet;
  rt.scenes().registerScene(
      "Field", [](Scene& s) { s.createObject("Menu").addComponent<InterstitialSceneAd>(); });
  rt.scenes().loadScene("Field");
  frames(1);
  setUpServices();
  EXPECT_FALSE(BannerInterstitialService::hasPreloadedInterstitial());
  EXPECT_FALSE(LocationInterstitialService::hasCachedInterstitial());
  EXPECT_FALSE(rt.scenes().findComponent<InterstitialSceneAd>()->isLoaded());
  BannerInterstitialService::showBanner();
  SplashAdService::showSplash();
  EXPECT_FALSE(shown("AdBanner"));
  EXPECT_EQ(ads.overlay(), AdOverlayKind::None);

  for (int round = 0; round < 2; ++round) {  // and the next one is ready again
    SCOPED_TRACE(round);
    ASSERT_TRUE(RewardedVideoService::isReady("rewardedVideo"));
    // Limits adLines() to this round. Otherwise the second round would also see the first round's
    // show and result lines, and the exact comparison below would fail.
    mark();
    std::optional<ShowResult> got;
    RewardedVideoService::show("rewardedVideo", {[&](ShowResult r) { got = r; }});
    EXPECT_FALSE(got);  // never from inside the show
    frames(1);
    EXPECT_EQ(got, ShowResult::Finished);
    EXPECT_EQ(adLines(), (std::vector<std::string>{"ad rewarded show rewardedVideo",
                                                   "ad rewarded result finished"}));
    EXPECT_FALSE(shown("AdOverlay"));
    EXPECT_TRUE(shown("AdRewardCard"));
    // Runs a tenth of a second, about six frames, past the card's lifetime, so rounding to whole
    // frames cannot leave it up.
    runSeconds(OfflineAds::kRewardCardSeconds + 0.1);
    EXPECT_FALSE(shown("AdRewardCard"));
  }
  // Played as a plain ad, with nobody waiting for a result: no reward to announce.
  RewardedVideoService::show("rewardedVideo", {});
  // One frame is enough for a result to come through, as in the rounds above, so a card would be
  // up by now if this call gave one.
  frames(1);
  EXPECT_FALSE(shown("AdOverlay"));
  EXPECT_FALSE(shown("AdRewardCard"));
}

// The back key closes the ad on top and reaches nothing underneath; a video is not skipped.
TEST_F(Ads, TheBackKeyClosesTheAdAndOnlyTheAd) {
  openEmpty();
  setUpServices();
  // Presses Escape and runs only the provider's input step, not a whole frame. Returns true when
  // the key is still visible afterwards, that is, when the provider left it for the screen
  // underneath.
  auto tapBack = [&] {
    Input::state.keyDown[static_cast<int>(Key::Escape)] = true;
    Input::state.keyHeld[static_cast<int>(Key::Escape)] = true;
    ads.sampleInput();
    return Input::getKeyDown(Key::Escape) || Input::getKey(Key::Escape);
  };
  SplashAdService::showSplash();
  ASSERT_EQ(ads.overlay(), AdOverlayKind::Splash);
  EXPECT_FALSE(tapBack());
  EXPECT_EQ(ads.overlay(), AdOverlayKind::None);
  EXPECT_TRUE(tapBack()) << "with no ad up the key goes on to the screen";

  // The video swallows the key as the splash did, but stays up: the key must neither skip it nor
  // leak through to the game.
  RewardedVideoService::show("rewardedVideo", {});
  ASSERT_EQ(ads.overlay(), AdOverlayKind::Rewarded);
  EXPECT_FALSE(tapBack());
  EXPECT_EQ(ads.overlay(), AdOverlayKind::Rewarded);
  // Input::state is static and outlives this test, so a key left held would show up in the next
  // one.
  Input::reset();
}

// Initialising and having a key are separate conditions for the banner service. The first preload
// has neither and the second only the initialise call; the fixture's fill is Fill throughout, so a
// missing ad can only come from the missing set-up.
TEST_F(Ads, NothingLoadsBeforeItsServiceIsSetUp) {
  openEmpty();
  BannerInterstitialService::preloadInterstitial();  // not initialised
  BannerInterstitialService::showBanner();
  RewardedVideoService::initialise("");  // no game id
  EXPECT_FALSE(BannerInterstitialService::hasPreloadedInterstitial());
  EXPECT_FALSE(shown("AdBanner"));
  EXPECT_FALSE(RewardedVideoService::isReady());

  BannerInterstitialService::initialise();  // still no key
  BannerInterstitialService::preloadInterstitial();
  EXPECT_FALSE(BannerInterstitialService::hasPreloadedInterstitial());
}

TEST_F(Ads, RandomFillUsesTheSeededRandomSource) {
  OfflineAds::fill = AdFill::Random;
  // Each of the 64 requests uses its own location name, so each is a fresh cache entry with an
  // outcome of its own.
  auto draws = [] {
    std::vector<bool> got;
    for (int i = 0; i < 64; ++i) {
      std::string where = "L" + std::to_string(i);
      LocationInterstitialService::cacheInterstitial(where);
      got.push_back(LocationInterstitialService::hasCachedInterstitial(where));
    }
    return got;
  };
  Random::seed(5);
  std::vector<bool> first = draws();
  // The second pass must start from the same state as the first: an empty cache and the same seed.
  // Entries left from the first pass could answer in place of new draws.
  ads.locationCached.clear();
  Random::seed(5);
  EXPECT_EQ(draws(), first);
  // Two equal sequences would also come from a source that is stuck on one answer, so both
  // outcomes have to occur.
  EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(Ads, AnInterstitialClosesByItsButtonAndTheServiceLoadsTheNext) {
  openEmpty();
  setUpServices();
  BannerInterstitialService::showInterstitial();
  ASSERT_EQ(ads.overlay(), AdOverlayKind::Interstitial);
  EXPECT_EQ(Ui::findText("AdTitle")->text, "Interstitial ad");
  // Showing uses up the preloaded ad, and the next one is not loaded while this one is up.
  EXPECT_FALSE(BannerInterstitialService::hasPreloadedInterstitial());
  EXPECT_EQ(Ui::findButton("AdSkip"), nullptr);
  EXPECT_TRUE(Ui::press("AdClose"));
  EXPECT_EQ(ads.overlay(), AdOverlayKind::None);
  EXPECT_FALSE(shown("AdOverlay"));
  // No frame has run since the press, so the replacement is loaded as part of closing the ad.
  EXPECT_TRUE(BannerInterstitialService::hasPreloadedInterstitial());
}

TEST_F(Ads, OneFullWindowAdAtATime) {
  openEmpty();
  setUpServices();
  // The first ad takes the overlay. The three requests that follow come from different services
  // and must all be turned away without replacing it.
  LocationInterstitialService::showInterstitial();
  ASSERT_EQ(ads.overlay(), AdOverlayKind::Interstitial);
  std::optional<ShowResult> result;
  RewardedVideoService::show("rewardedVideo", {[&](ShowResult r) { result = r; }});
  SplashAdService::showSplash();
  BannerInterstitialService::showInterstitial();
  EXPECT_EQ(ads.overlay(), AdOverlayKind::Interstitial);
  // What could not show is still there for later.
  EXPECT_TRUE(BannerInterstitialService::hasPreloadedInterstitial());
  // The refused video still owes its caller an answer, which arrives as Failed on the next frame.
  // A caller waiting for the result is therefore not left hanging.
  frames(1);
  EXPECT_EQ(result, ShowResult::Failed);
}

// One way for a rewarded video to end. The expected result is checked twice: as the callback's
// argument and, through showResultName, as the last ad line in the log.
struct RewardedCase {
  const char* name;
  AdFill fill;
  bool pressSkip;
  ShowResult want;
};

TEST_F(Ads, RewardedResultsReachTheCallbackOnceAndLater) {
  const RewardedCase cases[] = {
      {"left to run", AdFill::Fill, false, ShowResult::Finished},
      {"skipped", AdFill::Fill, true, ShowResult::Skipped},
      {"not ready", AdFill::NoFill, false, ShowResult::Failed},
  };
  openEmpty();
  for (const RewardedCase& c : cases) {
    SCOPED_TRACE(c.name);
    OfflineAds::fill = c.fill;
    // After a finished video the service loads its next one. Clearing that and initialising under
    // the case's own fill keeps the ready video of an earlier case out of the "not ready" one.
    ads.rewarded = {};
    RewardedVideoService::initialise(adSettings().rewardedGameId);
    int calls = 0;
    std::optional<ShowResult> got;
    RewardedVideoService::show("rewardedVideo", {[&](ShowResult r) {
                                 ++calls;
                                 got = r;
                               }});
    EXPECT_EQ(calls, 0);  // never from inside the show
    if (c.pressSkip) {
      EXPECT_TRUE(Ui::press("AdSkip"));
    }
    // Pressing skip closes nothing for the caller yet: its result, too, waits for the next frame.
    EXPECT_EQ(calls, 0);
    // 5.5 s is 330 frames, past the five-second countdown. The skipped and failed cases have their
    // result early, so the remaining frames also show that the callback is not called a second
    // time.
    runSeconds(5.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(ads.overlay(), AdOverlayKind::None);
    EXPECT_EQ(adLines().back(), std::string("ad rewarded result ") + showResultName(c.want));
  }
}

TEST_F(Ads, TheCountdownRunsOnRealTimeWhileTheGameStandsStill) {
  openEmpty();
  setUpServices();
  // With a scale of zero game time stops, as in a paused match. A countdown fed by game time would
  // never end and the player would be stuck behind the ad.
  Time::timeScale = 0;
  const double gameTime = Time::time;
  std::optional<ShowResult> got;
  RewardedVideoService::show("rewardedVideo", {[&](ShowResult r) { got = r; }});
  EXPECT_EQ(Ui::findText("AdCountdown")->text, "Reward in 5");
  // 4.9 s is 294 frames, which leaves 0.1 s. The text rounds up, so it reads 1 and not 0 while the
  // video is still running.
  runSeconds(4.9);
  EXPECT_FALSE(got);
  ASSERT_NE(Ui::findText("AdCountdown"), nullptr);
  EXPECT_EQ(Ui::findText("AdCountdown")->text, "Reward in 1");
  // Twelve more frames make 306, or 5.1 s, just past the end.
  runSeconds(0.2);
  EXPECT_EQ(got, ShowResult::Finished);
  // An exact comparison is fine here: at scale zero the frames add nothing to the clock.
  EXPECT_EQ(Time::time, gameTime);
  // The service loads its next video.
  EXPECT_TRUE(RewardedVideoService::isReady("rewardedVideo"));
}

TEST_F(Ads, AnAdStaysUpAcrossASceneChange) {
  openEmpty("First");
  SplashAdService::showSplash();
  // Opening a scene closes the first one with its objects. The ad's layer is not among them, and
  // its close button must go on working from the new scene.
  openEmpty("Second");
  EXPECT_EQ(rt.scenes().activeScene()->name(), "Second");
  EXPECT_EQ(Ui::findText("AdTitle")->text, "Splash ad");
  EXPECT_TRUE(Ui::press("AdClose"));
  EXPECT_FALSE(shown("AdOverlay"));
}

// A callback may refer to objects of the scene that asked for the video, which are gone once that
// scene closes. The provider therefore drops the call but still logs the result.
TEST_F(Ads, ARewardedResultIsDroppedOnceTheCallersSceneHasClosed) {
  openEmpty("Match");
  setUpServices();
  bool called = false;
  RewardedVideoService::show("rewardedVideo", {[&](ShowResult) { called = true; }});
  openEmpty("Menu");
  EXPECT_TRUE(Ui::press("AdSkip"));  // the video itself is still up
  // The frame in which the result would have been delivered; without it the check below would pass
  // for any provider.
  frames(1);
  EXPECT_FALSE(called);
  EXPECT_EQ(adLines().back(), "ad rewarded result skipped");
}

TEST_F(Ads, TheBannerStripFollowsItsPositionAndStaysOnScreen) {
  Screen::width = 1280;
  Screen::height = 720;
  openEmpty();
  setUpServices();
  BannerInterstitialService::showBanner();
  // Runs a frame before measuring, so that the strip has been laid out at its new position.
  auto rect = [&] {
    frames(1);
    return rt.scenes().find("AdBanner")->getComponent<UiImage>()->screenRect();
  };
  BannerInterstitialService::setBannerPosition(BannerAlign::TopCenter);
  PixelRect r = rect();
  EXPECT_NEAR(r.x + r.w / 2, 640, 1);
  EXPECT_NEAR(r.y, 0, 1e-3);
  EXPECT_GT(r.w, 0);
  BannerInterstitialService::setBannerPosition(0, 0);
  r = rect();
  EXPECT_NEAR(r.x, 0, 1e-3);
  EXPECT_NEAR(r.y, 0, 1e-3);
  // Far off the right edge and 40 above the top, since y counts downwards from the top. The strip
  // has to be pulled back inside: its right end at 1280 or less, its top at 0 or more.
  BannerInterstitialService::setBannerPosition(5000, -40);
  r = rect();
  EXPECT_LE(r.x + r.w, 1280 + 1e-3);
  EXPECT_GE(r.y, 0);
  BannerInterstitialService::hideBanner();
  EXPECT_FALSE(shown("AdBanner"));
  EXPECT_FALSE(BannerInterstitialService::bannerShown());
}

TEST_F(Ads, RequestBannerEventsComeLaterAndNeverToADestroyedView) {
  openEmpty();
  RequestBannerService::initialise(adSettings().requestBannerAppId);
  std::vector<std::string> events;
  // Held by pointer so that the test can destroy the view between a request and its events. The
  // callbacks write to the events list, which is declared first and so outlives the view.
  auto view = std::make_unique<RequestBannerView>(adSettings().requestBannerUnitId,
                                                  BannerSize::Smart, BannerPlace::Top);
  view->onAdLoaded = [&] { events.push_back("loaded"); };
  view->onAdOpening = [&] { events.push_back("opening"); };
  view->onAdLeavingApplication = [&] { events.push_back("leaving"); };
  view->onAdClosed = [&] { events.push_back("closed"); };
  view->loadAd(AdRequest{});
  EXPECT_TRUE(events.empty());
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
  EXPECT_TRUE(shown("AdRequestBanner"));
  EXPECT_TRUE(Ui::press("AdRequestBanner"));
  frames(1);
  // One press leads to the whole sequence in a single frame, in this order, after the earlier
  // "loaded".
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));

  view->loadAd(AdRequest{});
  // The second "loaded" is still pending when the view goes. It must not reach the dead view's
  // callback, so the count stays at four, and the strip goes with its view.
  view.reset();
  frames(1);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_FALSE(shown("AdRequestBanner"));
}

TEST_F(Ads, ARequestBannerThatCannotLoadSaysWhy) {
  struct Case {
    bool initialise;
    AdFill fill;
    const char* message;
  };
  openEmpty();
  // Each case has a single cause: the first has an ad to give but no initialised service, the
  // second an initialised service with nothing to give.
  for (Case c : {Case{false, AdFill::Fill, "Service not initialised"},
                 Case{true, AdFill::NoFill, "No fill"}}) {
    // The flag lives in the provider, which both cases share, so it is cleared to keep them
    // independent of their order.
    ads.requestBannerInitialised = false;
    OfflineAds::fill = c.fill;
    if (c.initialise) RequestBannerService::initialise(adSettings().requestBannerAppId);
    RequestBannerView view(adSettings().requestBannerUnitId, BannerSize::Smart, BannerPlace::Top);
    std::string got;
    view.onAdFailedToLoad = [&](const std::string& m) { got = m; };
    view.loadAd(AdRequest{});
    frames(1);
    EXPECT_EQ(got, c.message);
    EXPECT_FALSE(view.loaded());
  }
}

TEST_F(Ads, TheSceneComponentShowsItsOneInterstitialOnce) {
  openScene("Menu", [](Scene& s) { s.createObject("Ads").addComponent<InterstitialSceneAd>(); });
  auto* fb = rt.scenes().findComponent<InterstitialSceneAd>();
  ASSERT_TRUE(fb->isLoaded());
  fb->showInterstitial();
  EXPECT_EQ(ads.overlay(), AdOverlayKind::Interstitial);
  Ui::press("AdClose");
  // Unlike the banner service, the component does not load another ad after the first is closed,
  // so a second call shows nothing.
  fb->showInterstitial();
  EXPECT_EQ(ads.overlay(), AdOverlayKind::None);
}

TEST_F(Ads, AProviderGoneTakesItsLayerAlong) {
  openEmpty();
  {
    // While it lives, the services talk to this provider and the ad below goes up in its layer,
    // not in the fixture's.
    OfflineAds second;  // now the current one
    rt.addModule(&second);
    setUpServices();
    BannerInterstitialService::showInterstitial();
    ASSERT_NE(Ui::findButton("AdClose"), nullptr);
    // Has to come before the closing brace: the runtime was given a pointer to this local and must
    // not keep it once the object is destroyed.
    rt.removeModule(&second);
  }
  // Asked before any frame has run, so the button must already be dead when the provider goes,
  // with no chance of a press reaching it in between.
  EXPECT_FALSE(Ui::press("AdClose"));
  frames(2);
  EXPECT_EQ(Ui::findButton("AdClose"), nullptr);
}

// A plain test without the fixture, so there is no provider and no runtime. The services must cope
// with that: they log the request, report nothing ready and do not call back from inside the show.
TEST(AdsWithoutProvider, RequestsAreLoggedAndNothingIsReady) {
  // The fixture is not there to capture the log, so the test starts and stops the capture itself.
  Log::startCapture();
  RewardedVideoService::initialise("1234567");
  bool called = false;
  RewardedVideoService::show("rewardedVideo", {[&](ShowResult) { called = true; }});
  EXPECT_FALSE(RewardedVideoService::isReady("rewardedVideo"));
  BannerInterstitialService::showBanner();
  EXPECT_FALSE(called);
  EXPECT_TRUE(Log::contains("ad rewarded show rewardedVideo"));
  EXPECT_TRUE(Log::contains("ad banner show"));
  Log::stopCapture();
}

}  // namespace
}  // namespace zd
