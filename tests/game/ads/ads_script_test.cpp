// AdsScript: its set-up requests, the fallback order of its show operations, the banner view
// handlers, and that no identifier ever reaches the log.
#include "game/ads/ads_script.h"

#include <gtest/gtest.h>

#include "platform/ads/banner_interstitial_service.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/ads/location_interstitial_service.h"
#include "platform/ads/rewarded_video_service.h"
#include "platform/ui/ui.h"
#include "tests/platform/ads/ads_fixture.h"

namespace zd {
namespace {

using Lines = std::vector<std::string>;

// Switches the fill between the script's creation and its scene start, so the interstitial
// (preloaded at creation) and the video (loaded at scene start) can differ.
struct FillAtStart : Component {
  AdFill fill = AdFill::Fill;
  // Writes a static shared by the whole offline ad set, so the value outlives this scene.
  // openMatch sets it afresh before each scene is built.
  void start() override { OfflineAds::fill = fill; }
};

class AdsScriptTest : public test::AdsFixture {
 protected:
  // Builds a match scene with the ads script in it. The first fill is in force while the
  // components are created, the second from the scene start on, and it stays in force for calls
  // the test makes later. The scene owns the returned script, so the pointer must not be used once
  // another scene is opened.
  AdsScript* openMatch(AdFill atCreation = AdFill::Fill, AdFill atStart = AdFill::Fill) {
    OfflineAds::fill = atCreation;
    openScene("MainScene", [atStart](Scene& s) {
      s.createObject("Switch").addComponent<FillAtStart>()->fill = atStart;
      s.createObject("Ads").addComponent<AdsScript>();
    });
    return rt.scenes().findComponent<AdsScript>();
  }
};

TEST_F(AdsScriptTest, CreationThenSceneStartSetUpFourServicesInOrder) {
  openMatch();
  // Compares the whole list, so an extra, missing or reordered request fails as well.
  EXPECT_EQ(adLines(),
            (Lines{"ad banner key", "ad banner init", "ad banner interstitial preload",
                   "ad rewarded init", "ad location cache Default",
                   "ad requestbanner ios-pause-on-background true", "ad requestbanner init"}));
  EXPECT_TRUE(RewardedVideoService::isInitialised());
  EXPECT_TRUE(RequestBannerService::isInitialised());
  // Initialising the banner service creates no view; that waits for RequestBanner.
  EXPECT_EQ(rt.scenes().findComponent<AdsScript>()->bannerView, nullptr);
}

// One row of the fallback table: the two fills, the exact ad lines one call must log and the
// overlay it must leave open. The last row ends in the splash request, which opens no overlay
// here, hence None.
struct FallbackCase {
  const char* name;
  AdFill interstitial;  // at creation
  AdFill video;         // at scene start, and at the call
  Lines want;
  AdOverlayKind shows;
};

TEST_F(AdsScriptTest, ShowVideoOrInterstitialAsksForOneAdInItsFallbackOrder) {
  const FallbackCase cases[] = {
      {"video ready",
       AdFill::Fill,
       AdFill::Fill,
       {"ad rewarded ready defaultZone yes", "ad rewarded show defaultZone"},
       AdOverlayKind::Rewarded},
      {"only an interstitial",
       AdFill::Fill,
       AdFill::NoFill,
       {"ad rewarded ready defaultZone no", "ad banner interstitial ready yes",
        "ad banner interstitial show"},
       AdOverlayKind::Interstitial},
      {"neither",
       AdFill::NoFill,
       AdFill::NoFill,
       {"ad rewarded ready defaultZone no", "ad banner interstitial ready no",
        "ad splash default automatic"},
       AdOverlayKind::None},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The ad services outlive a scene, so each case first closes the overlay or video of the case
    // before and clears both services' state. Otherwise the interstitial loaded but not shown in
    // the first case could answer for a later one.
    ads.closeOverlay();
    ads.skipRewarded();
    ads.banner = {};
    ads.rewarded = {};
    AdsScript* script = openMatch(c.interstitial, c.video);
    // Leaves the set-up requests out, so adLines holds just what the call below logs.
    mark();
    script->ShowVideoOrInterstitial();
    EXPECT_EQ(adLines(), c.want);
    EXPECT_EQ(ads.overlay(), c.shows);
  }
}

TEST_F(AdsScriptTest, TheVideoOfTheFallbackIsShownWithoutACallback) {
  AdsScript* script = openMatch();
  script->ShowVideoOrInterstitial();
  ASSERT_TRUE(Ui::press("AdSkip"));
  frames(1);
  // The skip result being the last ad line shows that no further ad request followed it.
  EXPECT_EQ(adLines().back(), "ad rewarded result skipped");
}

TEST_F(AdsScriptTest, ShowPreloadedInterstitialShowsOnlyALoadedOne) {
  for (AdFill f : {AdFill::NoFill, AdFill::Fill}) {
    ads.closeOverlay();
    ads.banner = {};
    AdsScript* script = openMatch(f, f);
    mark();
    script->ShowPreloadedInterstitial();
    // The readiness query is logged in both rounds, the show line in the filled one alone. With
    // NoFill the list is one line ending in "no"; with Fill it is two.
    Lines want{std::string("ad banner interstitial ready ") + (f == AdFill::Fill ? "yes" : "no")};
    if (f == AdFill::Fill) want.push_back("ad banner interstitial show");
    EXPECT_EQ(adLines(), want);
    EXPECT_EQ(ads.overlay(), f == AdFill::Fill ? AdOverlayKind::Interstitial : AdOverlayKind::None);
  }
}

TEST_F(AdsScriptTest, TheLocationInterstitialCachedAtStartShowsOnce) {
  AdsScript* script = openMatch();
  mark();
  script->ShowLocationInterstitial();
  EXPECT_EQ(adLines(), (Lines{"ad location show Default"}));
  EXPECT_EQ(ads.overlay(), AdOverlayKind::Interstitial);
  // The first ad has to be closed, or its overlay would still be open at the check below and hide
  // whether the second call showed anything.
  Ui::press("AdClose");
  script->ShowLocationInterstitial();
  EXPECT_EQ(ads.overlay(), AdOverlayKind::None);
  // The next load of the match caches a new one.
  openMatch();
  // The script is looked up again because the earlier pointer belongs to the scene just replaced.
  rt.scenes().findComponent<AdsScript>()->ShowLocationInterstitial();
  EXPECT_EQ(ads.overlay(), AdOverlayKind::Interstitial);
}

TEST_F(AdsScriptTest, CreateAdRequestBuildsTheGamesRequest) {
  AdRequest r = openMatch()->CreateAdRequest();
  EXPECT_EQ(r.testDevices, (Lines{"SIMULATOR", adSettings().requestBannerTestDevice}));
  EXPECT_EQ(r.keywords, (Lines{"game"}));
  EXPECT_EQ(r.gender, AdGender::Male);
  // Pins the number behind the enumerator too, so reordering the enum fails here.
  EXPECT_EQ(static_cast<int>(r.gender), 1);
  EXPECT_EQ(r.birthday, (AdBirthday{1985, 1, 1}));
  EXPECT_EQ(r.childDirected, false);
  EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

TEST_F(AdsScriptTest, RequestBannerReplacesTheViewAndItsHandlersLog) {
  AdsScript* script = openMatch();
  mark();
  script->RequestBanner();
  // A borrowed pointer: the script's bannerView owns the view, and the second RequestBanner below
  // destroys it, so it is used only before then.
  RequestBannerView* first = script->bannerView.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size(), BannerSize::Smart);
  EXPECT_EQ(first->place(), BannerPlace::Top);
  // The load result reaches the handler on a later frame, not inside RequestBanner.
  frames(1);
  EXPECT_TRUE(Log::contains("HandleAdLoaded event received"));
  ASSERT_TRUE(Ui::press("AdRequestBanner"));
  frames(1);
  const auto& all = Log::captured();
  // Gives the index of the first matching line, or the size of the log when there is none.
  auto at = [&](const char* line) { return std::find(all.begin(), all.end(), line) - all.begin(); };
  EXPECT_LT(at("HandleAdOpened event received"), at("HandleAdLeftApplication event received"));
  EXPECT_LT(at("HandleAdLeftApplication event received"), at("HandleAdClosed event received"));
  // The two order checks prove that the first two lines exist, since their indexes are below
  // another. A missing close line would still satisfy them, its index being the log size, so it
  // needs this check.
  EXPECT_NE(at("HandleAdClosed event received"), static_cast<long>(all.size()));

  mark();
  OfflineAds::fill = AdFill::NoFill;
  script->RequestBanner();
  // The old view is destroyed before its replacement is created, so two never exist together.
  EXPECT_EQ(adLines(), (Lines{"ad requestbanner destroy", "ad requestbanner create smart top",
                              "ad requestbanner load"}));
  frames(1);
  EXPECT_TRUE(Log::contains("HandleFailedToReceiveAd event received with message: No fill"));
  EXPECT_FALSE(shown("AdRequestBanner"));
}

TEST_F(AdsScriptTest, ABannerLoadPendingWhenTheMatchEndsReachesNoHandler) {
  AdsScript* script = openMatch();
  // No frame is run after this request, so its result is still pending when the scene changes.
  script->RequestBanner();
  openEmpty("MainMenu");  // the script and its view are gone
  frames(1);
  EXPECT_FALSE(Log::contains("HandleAdLoaded event received"));
}

TEST_F(AdsScriptTest, IdentifiersNeverReachTheLogOrTheWarnings) {
  // Six well-formed lines set the six identifiers. The three after them are malformed: no equals
  // sign, an identifier in the place of the key, and a number with a trailing letter. Each
  // contains the game id, so a warning that quoted its line would be caught below.
  AdSettingsRead read = parseAdSettings(
      "banner_interstitial_key=Qwertyuiop-asdfghjkl0-zxcvbnm123-QWERTYUIOP-ASDFGHJKL0-ZXCVBNM123"
      "-qwertyuiop-asdfghjkl\n"
      "rewarded_game_id=9081726\n"
      "request_banner_app_id=secret-app-9999999999999999~8888888888\n"
      "request_banner_unit_id=secret-unit-99999999999999/88888888888\n"
      "request_banner_test_device=fedcba98-7654-4321-8fed-cba987654321\n"
      "scene_interstitial_placement=918273645546372_192837465564738\n"
      "rewarded_game_id 9081726\n"
      "9081726=rewarded_game_id\n"
      "rewarded_game_id=9081726x\n",
      "ads.ini");
  ASSERT_EQ(read.warnings.size(), 3u);
  adSettings() = read.settings;
  // The malformed repeat of this key has not replaced the value read earlier.
  ASSERT_EQ(adSettings().rewardedGameId, "9081726");

  openScene("MainScene", [](Scene& s) {
    Object& o = s.createObject("Ads");
    o.addComponent<AdsScript>();
    o.addComponent<InterstitialSceneAd>();
  });
  AdsScript* script = rt.scenes().findComponent<AdsScript>();
  script->RequestBanner();
  script->ShowLocationInterstitial();
  Ui::press("AdClose");
  script->ShowPreloadedInterstitial();
  Ui::press("AdClose");
  script->ShowVideoOrInterstitial();
  rt.scenes().findComponent<InterstitialSceneAd>()->showInterstitial();
  // Gives results that arrive on later frames time to be logged before the search.
  runSeconds(6);

  const AdSettings& ids = adSettings();
  for (const std::string* id :
       {&ids.bannerInterstitialKey, &ids.rewardedGameId, &ids.requestBannerAppId,
        &ids.requestBannerUnitId, &ids.requestBannerTestDevice, &ids.sceneInterstitialPlacement}) {
    // Searches the whole captured log, not just the ad lines, then the parser's warnings and the
    // labels of the buttons on screen.
    for (const std::string& line : Log::captured())
      EXPECT_EQ(line.find(*id), std::string::npos) << line;
    for (const std::string& w : read.warnings) EXPECT_EQ(w.find(*id), std::string::npos) << w;
    for (UiButton* b : Ui::shownButtons()) EXPECT_EQ(b->label.find(*id), std::string::npos);
  }
  // Guards against an empty pass: with hardly anything logged, the searches above would succeed
  // without proving anything.
  EXPECT_GT(adLines().size(), 10u);
}

}  // namespace
}  // namespace zd
