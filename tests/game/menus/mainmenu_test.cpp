// The main menu: the first-start reset, where play leads, the exit screen and its back key,
// the store links and the share text.
#include "game/menus/mainmenu.h"

#include <string>

#include "game/menus/constids.h"
#include "game/menus/mode_selection.h"
#include "game/menus/sharetext.h"
#include "game/progress/keys.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/audio/audio.h"
#include "tests/game/menus/menus_fixture.h"

namespace zd::test {
namespace {

// Opens a menu scene put together from real components and calls the controller's methods
// directly, then reads the store, the log, the recorded clicks and the active scene. What the
// store holds before openMenu() decides how the menu starts: with no SavedQuest the first-start
// reset runs, so the other menu tests save a nonzero one first. Scene changes are given a further
// frame before activeScene() is read. The component pointers are set again each time the scene is
// built, so they are current after a shutdown and a new start.
class MainMenuTest : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    markers({"CrazyLevelScene", "InAppPurchase", "Elsewhere"});
    rt.scenes().registerScene("MainMenu", [this](Scene& s) {
      s.createObject("Ads").addComponent<InterstitialSceneAd>();
      Object& o = s.createObject("Menu");
      menu = o.addComponent<mainmenu>();
      menu->sound_touch = AudioClips::get("click");
      source = o.addComponent<AudioSource>();
      modes = o.addComponent<ModeSelection>();
      Object& exit = s.createObject("ExitScreen");
      exitLayer = exit.addComponent<UiLayer>();
      menu->exitScreen = exitLayer;
    });
  }
  void openMenu() {
    rt.scenes().loadScene("MainMenu");
    frames(1);
  }
  int interstitialRequests() const { return linesWith("ad sceneinterstitial show"); }

  mainmenu* menu = nullptr;
  AudioSource* source = nullptr;
  ModeSelection* modes = nullptr;
  UiLayer* exitLayer = nullptr;
};

TEST_F(MainMenuTest, FirstStartResetsOnceAndTheSecondStartWritesNothing) {
  // FreeModeLock is to vanish, while levelKey and car3 are to survive. Keys are case-sensitive:
  // the reset writes LevelKey as 0 and leaves levelKey at 6.
  store.setInt("FreeModeLock", 3);
  store.setInt("levelKey", 6);
  store.setInt("car3", 1);
  openMenu();
  // The whole map is compared, so a key written or left behind by mistake fails the test too.
  EXPECT_EQ(store.all(), (std::map<std::string, int>{{"LevelKey", 0},
                                                     {"SavedQuest", 0},
                                                     {"TotalScore", 0},
                                                     {"car1", 0},
                                                     {"car2", 0},
                                                     {"car3", 1},
                                                     {"levelKey", 6}}));
  EXPECT_EQ(source->played, std::vector<std::string>{"click"});  // the reset clicks

  // Progress made since, then the game starts again.
  store.setInt("SavedQuest", 4);
  store.setInt("TotalScore", 900);
  store.setInt("car1", 1);
  const auto before = store.all();
  // The store keeps its values across the shutdown, which makes the next opening a second start.
  rt.shutdown();
  openMenu();
  EXPECT_EQ(store.all(), before);
  EXPECT_FALSE(shown(exitLayer));
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(MainMenuTest, PlayLeadsToTheShopOnlyOnceItIsOpenAndAResetKeepsIt) {
  struct Case {
    int inAppUnlocked;
    bool resetFirst;
    const char* expected;
  };
  const Case cases[] = {
      {0, false, "CrazyLevelScene"}, {1, false, "InAppPurchase"}, {1, true, "InAppPurchase"}};
  // The cases share one store and one runtime, so the two keys that matter are written anew in
  // each round. In the third, Reset() runs with InAppUnlocked at 1 and play must still lead to the
  // shop.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected) + (c.resetFirst ? " after a reset" : ""));
    store.setInt("SavedQuest", 3);
    store.setInt("InAppUnlocked", c.inAppUnlocked);
    openMenu();
    if (c.resetFirst) menu->Reset();
    // The log's length before the call is the index of the first line PlayLevel() adds, however
    // much was logged earlier.
    const std::size_t mark = Log::captured().size();
    menu->PlayLevel();
    // The splash request goes out first; the load follows without waiting for it.
    ASSERT_GT(Log::captured().size(), mark);
    EXPECT_EQ(Log::captured()[mark], "ad splash show");
    frames(1);
    EXPECT_EQ(activeScene(), c.expected);
  }
}

TEST_F(MainMenuTest, BackKeyOpensTheExitScreenOnceWithOneInterstitial) {
  store.setInt("SavedQuest", 1);
  openMenu();
  tapEscape();
  EXPECT_TRUE(shown(exitLayer));
  EXPECT_EQ(interstitialRequests(), 1);
  // While it is shown the back key does nothing more.
  tapEscape();
  // A key held for ten frames must count no more than a tap.
  input.holdKey(Key::Escape, true);
  frames(10);
  input.holdKey(Key::Escape, false);
  EXPECT_EQ(interstitialRequests(), 1);

  menu->noexit();
  EXPECT_FALSE(shown(exitLayer));
  menu->Exit();
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(MainMenuTest, TheBackPressThatLeftAnotherScreenDoesNotAlsoOpenTheExitScreen) {
  store.setInt("SavedQuest", 1);
  rt.scenes().loadScene("Elsewhere");
  frames(1);
  input.holdKey(Key::Escape, true);  // pressed there ...
  frames(1);
  rt.scenes().loadScene("MainMenu");  // ... which goes home while it is still held
  frames(20);
  EXPECT_FALSE(shown(exitLayer));
  EXPECT_EQ(interstitialRequests(), 0);
  // Released for one frame so that the tap below is a fresh press rather than more of the old one.
  input.holdKey(Key::Escape, false);
  frames(1);
  tapEscape();  // a new press on the menu itself
  EXPECT_TRUE(shown(exitLayer));
}

TEST_F(MainMenuTest, StoreLinksAndTheEmptyActions) {
  store.setInt("SavedQuest", 1);
  openMenu();
  menu->Rateus();
  EXPECT_EQ(System::lastOpened,
            "https://play.google.com/store/apps/details?id=com.vorlenta.zandrivo");
  menu->more();
  // rfind() from position 0 tests only the start of the link, leaving the rest of the query open.
  EXPECT_EQ(System::lastOpened.rfind("https://play.google.com/store/search?q=pub", 0), 0u);
  // Earlier clicks are dropped, so the two expected below come from the six calls that follow.
  source->played.clear();
  menu->fb();
  menu->twitter();
  menu->yt();
  menu->ExitBarOpen();
  menu->ExitBarClose();
  menu->startGame();  // no click
  EXPECT_EQ(source->played, (std::vector<std::string>{"click", "click"}));
  frames(1);
  EXPECT_EQ(activeScene(), "CrazyLevelScene");
}

TEST_F(MainMenuTest, ModeSelectionStoresTheSportAndOpensTheLevelSelect) {
  store.setInt("SavedQuest", 1);
  openMenu();
  modes->SelectMode(1);
  EXPECT_EQ(store.getInt("Mode"), 1);
  frames(1);
  EXPECT_EQ(activeScene(), "CrazyLevelScene");
}

TEST(ShareTextTest, InvitesWithTheStorePageAndTellsWhereTheTextWent) {
  sharetext share;
  EXPECT_EQ(share.subject, "Zandrivo");
  EXPECT_EQ(share.body,
            "PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK "
            "https://play.google.com/store/apps/details?id=com.vorlenta.zandrivo");
  share.shareText();
  EXPECT_EQ(System::lastShared(), share.subject + "\n" + share.body);
  // The notice's end is compared with unscaled time, which a stopped game does not hold back.
  EXPECT_GT(System::shareNoticeUntil(), Time::unscaledTime);
  EXPECT_FALSE(System::shareNoticeText().empty());
}

}  // namespace
}  // namespace zd::test
