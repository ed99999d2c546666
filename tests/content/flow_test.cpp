// The whole game headless, through the real scenes: from the main menu to a won match and on
// to the selection screen with buttons pressed by name, and the menu pilot going through the
// menus level after level.
#include <gtest/gtest.h>

#include "support/class_wide.h"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/main_menu.h"
#include "content/registry.h"
#include "game/football/shoot.h"
#include "game/football/triggerpannel.h"
#include "game/match/game_manager.h"
#include "game/match/match_outcome.h"
#include "game/match/match_sound.h"
#include "game/menus/gameplay.h"
#include "pilot/menu_pilot.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/offline_ads.h"
#include "platform/audio/audio.h"
#include "platform/audio/music.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goalkeeper.h"
#include "platform/physics/bullet_world.h"
#include "platform/render/assets.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/presenter.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/settings/settings.h"
#include "platform/store/store.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_overlay.h"

namespace zd {
namespace {

// Drives the whole game without a window: SetUp seeds the randomness, resets shared ad and splash
// state, and gives the runtime its store, physics, scenes, input, UI and ads. A test then writes
// save values, loads a scene and advances it in frames of 1/60 second, pressing buttons by name or
// keys through the scripted input, and reads the outcome from the store, the active scene and the
// widgets. Save values go in before the scene that reads them is loaded. SelectionLook adds a real
// window to the same setup and checks pixels of a screenshot, and in two tests a MenuPilot does
// the pressing.
class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::seed(5);
    // The fill mode and the ad settings are shared by the whole process, so a value set in one
    // test would carry into the next. The test without videos leaves NoFill behind, and this line
    // puts filling back.
    OfflineAds::fill = AdFill::Fill;
    adSettings() = AdSettings::defaults();
    content::resetMenuSplash();
    rt.setStore(&store);
    rt.setPhysics(std::make_unique<BulletWorld>());
    content::registerScenes(rt.scenes());
    rt.addModule(&input);
    rt.addModule(&ui);
    rt.addModule(&ads);
  }
  // The store and the modules are declared after rt, so they are destroyed before it. Shutting
  // down here happens while all of them still exist.
  void TearDown() override { rt.shutdown(); }
  static void resetClassWide() { test::resetClassWide(); }

  std::string scene() {
    Scene* s = rt.scenes().activeScene();
    // With no active scene the name is empty, so a wait for a scene name just goes on instead of
    // reading through a null pointer.
    return s ? s->name() : std::string();
  }
  void frames(int n) { rt.runFrames(n, kDt); }
  // Frames until the condition holds, closing interstitials and splashes as they come up.
  bool until(const std::function<bool()>& done, double seconds) {
    // The time is a budget of frames at 60 per second, so 0.5 becomes 30. The condition is tested
    // before each frame and once more after the last, so one that already holds costs no frame and
    // one met by frame 30 still counts.
    const int n = static_cast<int>(seconds * 60);
    for (int i = 0; i < n; ++i) {
      if (done()) return true;
      if (Ui::findButton("AdClose")) Ui::press("AdClose");
      rt.frame(kDt);
    }
    return done();
  }
  bool waitFor(const std::string& button, double seconds = 3) {
    return until([&] { return Ui::findButton(button) != nullptr; }, seconds);
  }
  void press(const std::string& button) {
    // A fatal assertion inside a helper ends only the helper. The calling test goes on, and its
    // own next checks have to notice.
    ASSERT_TRUE(waitFor(button)) << button << " never showed on " << scene();
    // The wait returns as soon as the button exists, even with an interstitial still up, because
    // an ad is closed only on a pass where the condition fails. So the ad is closed here, before
    // the press.
    if (Ui::findButton("AdClose")) Ui::press("AdClose");
    ASSERT_TRUE(Ui::press(button)) << button;
  }
  bool atScene(const std::string& name, double seconds = 3) {
    return until([&] { return scene() == name; }, seconds);
  }
  // Null in a scene without a GameManager, which is why the conditions below test match() before
  // they use it.
  GameManager* match() { return rt.scenes().findComponent<GameManager>(); }
  // The tile's picture is its level's icon, not the lock.
  bool tileOpen(int i) {
    UiButton* tile = Ui::findButton("LevelTile" + std::to_string(i));
    // A missing tile, or one without a picture, counts as closed.
    return tile && tile->image && tile->image != Assets::findTexture("MenuLockTile");
  }

  // Matches the factor 60 in until(), so the seconds given to the helpers are seconds of game
  // frames.
  static constexpr float kDt = 1.0f / 60.0f;
  Runtime rt;
  MemoryStore store;
  ScriptedInput input;
  UiModule ui;
  OfflineAds ads;
};

TEST_F(FlowTest, FromTheMainMenuThroughAWonMatchToTheSelectionScreen) {
  store.setInt("SavedQuest", 2);
  rt.scenes().loadScene("MainMenu");
  frames(1);
  EXPECT_EQ(store.getInt("SavedQuest"), 2) << "not a first start: no reset";

  // The first menu of the run opens behind its bar; a click skips it.
  press("SplashSkip");
  EXPECT_EQ(Music::current(), "menu");
  press("PlayButton");
  ASSERT_TRUE(atScene("CrazyLevelScene"));
  frames(1);
  // The saved quest is 2, so tiles 0, 1 and 2 must be open and tiles 3 to 20 must show the lock.
  for (int i = 0; i < 21; ++i) EXPECT_EQ(tileOpen(i), i <= 2) << i;
  // Taken while the theme is already running. The same count after the match has loaded proves
  // that the level select and loading scenes did not start it again.
  const int menuPlays = Music::plays();

  press("LevelTile2");
  ASSERT_TRUE(atScene("Loading", 1));
  EXPECT_EQ(store.getInt("Mode"), 0);
  EXPECT_EQ(store.getInt("levelKey"), 2);
  // The bar moves while the match builds in the background.
  std::vector<float> bar;
  // The condition also does the sampling: on every pass it stores the bar's fill, if the bar
  // exists, and then tests the scene. The lookup has to cope with null because the bar is gone
  // once the match scene replaces the loading scene.
  ASSERT_TRUE(until(
      [&] {
        if (UiImage* b = rt.scenes().find("LoadingBar")
                             ? rt.scenes().find("LoadingBar")->getComponent<UiImage>()
                             : nullptr)
          bar.push_back(b->fillAmount);
        return scene() == "MainScene";
      },
      2));
  // Three samples mean the loading scene lived for several frames; a load done in one go would
  // leave too few to show movement.
  ASSERT_GE(bar.size(), 3u);
  EXPECT_LT(bar.front(), bar.back());

  EXPECT_EQ(Music::current(), "") << "the match has its own sound";
  EXPECT_EQ(Music::plays(), menuPlays) << "the menus shared one run of the theme";

  // Football level 2: one goal wins.
  auto* sound = rt.scenes().findComponent<MatchSound>();
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(sound->frameParts.empty());
  ASSERT_NE(sound->keeper, nullptr);
  press("StartButton");
  GameManager::Goal = true;  // as the goal detection books a goal
  ASSERT_TRUE(until([&] { return match() && matchOutcome(*match()) == MatchOutcome::Won; }, 6));
  // Comparing the whole list also fails on a whistle blown twice, in the wrong order, or a third
  // sound from the referee.
  EXPECT_EQ(sound->referee->played,
            (std::vector<std::string>{"whistleStart", "whistleEnd"}));
  EXPECT_TRUE(sound->crowd->isPlaying());
  EXPECT_EQ(Music::current(), "win");
  // Winning the frontier level moves it on from 2 to 3, and the same win opens the shop that the
  // next press leads to.
  EXPECT_EQ(store.getInt("SavedQuest"), 3);
  EXPECT_EQ(store.getInt("InAppUnlocked"), 1);

  press("NextButton");
  ASSERT_TRUE(atScene("InAppPurchase"));
  frames(3);
  EXPECT_EQ(scene(), "InAppPurchase") << "the shop is open now, so it keeps the player";
  // The stored total and the label are separate values here: three frames into the shop the store
  // already holds 4000 while the text still reads 0.
  EXPECT_EQ(store.getInt("TotalScore"), 4000);
  ASSERT_NE(Ui::findText("ScoreText"), nullptr);
  EXPECT_EQ(Ui::findText("ScoreText")->text, "0");
  press("TutorialOk0");
  press("PlayButton");
  ASSERT_TRUE(atScene("CrazyLevelScene", 2));
  frames(1);
  // The frontier is now 3, so exactly one more tile than before has opened.
  EXPECT_TRUE(tileOpen(3));
  EXPECT_FALSE(tileOpen(4));
}

TEST_F(FlowTest, TheBackKeyLeadsHomeFromEveryMenu) {
  store.setInt("SavedQuest", 3);
  store.setInt("InAppUnlocked", 1);
  content::resetMenuSplash();
  for (const char* from : {"CrazyLevelScene", "InAppPurchase"}) {
    SCOPED_TRACE(from);
    rt.scenes().loadScene(from);
    frames(2);
    // The key stays down across the scene change and for ten more frames. The main menu must not
    // take the same held key as a new press, which would open its exit screen; that is what the
    // QuitButton check looks for.
    input.holdKey(Key::Escape, true);
    ASSERT_TRUE(atScene("MainMenu", 0.5));
    frames(10);
    input.holdKey(Key::Escape, false);
    frames(1);
    EXPECT_EQ(Ui::findButton("QuitButton"), nullptr) << "the exit screen stays shut";
  }
}

TEST_F(FlowTest, TheMenusDialogsCloseOnTheBackKeyWithoutOpeningTheExitScreen) {
  store.setInt("SavedQuest", 3);
  rt.scenes().loadScene("MainMenu");
  frames(2);
  press("SplashSkip");
  auto back = [&] {
    input.tapKey(Key::Escape);
    frames(2);
  };
  // Each opener is paired with a button that exists only while its dialog is open, so finding that
  // button or not tells whether the dialog is up.
  const std::pair<const char*, const char*> dialogs[] = {{"SettingsButton", "SettingsCloseButton"},
                                                         {"ResetButton", "ResetNoButton"},
                                                         {"AboutButton", "AboutBackButton"}};
  for (auto [opener, inside] : dialogs) {
    SCOPED_TRACE(opener);
    press(opener);
    frames(1);
    ASSERT_NE(Ui::findButton(inside), nullptr);
    if (std::string(opener) == "AboutButton") {
      ASSERT_NE(Ui::findText("AboutCredits"), nullptr);
      EXPECT_NE(Ui::findText("AboutCredits")->text.find("TimGM6mb"), std::string::npos);
      EXPECT_EQ(Ui::findText("AboutVersion")->text, "VERSION 0.1.0");
    }
    back();
    EXPECT_EQ(Ui::findButton(inside), nullptr);
    EXPECT_EQ(Ui::findButton("QuitButton"), nullptr);
    // Leaving the reset dialog by the back key must count as a no, so the saved progress stays at
    // 3.
    EXPECT_EQ(store.getInt("SavedQuest"), 3);
  }
  back();  // on the menu itself it asks about leaving
  EXPECT_NE(Ui::findButton("QuitButton"), nullptr);
}

// Each slider of the settings panel moves its own volume, by the pointer as a player drags it,
// and a press on the panel beside them moves none.
TEST_F(FlowTest, TheSettingsSlidersEachMoveTheirOwnVolume) {
  store.setInt("SavedQuest", 3);
  rt.scenes().loadScene("MainMenu");
  frames(2);
  press("SplashSkip");
  press("SettingsButton");
  frames(1);
  // The order here must match the slider names further down, because the loop uses one index for
  // both.
  auto volumes = [] {
    const GameSettings& g = Settings::current();
    return std::vector<int>{g.volume, g.musicVolume, g.effectsVolume};
  };
  // Input is y-up; the UI is laid out from the top left.
  auto at = [](float x, float yFromTop) {
    return Vec2{x, static_cast<float>(Screen::height) - yFromTop};
  };
  // The ends of the drag are fractions of the rectangle's width. Press, move and release get a
  // frame each, so the UI sees three separate states of the pointer. The move ends at y + r.h, and
  // as y is the middle of the track, that is half a track height below its lower edge.
  auto drag = [&](PixelRect r, float from, float to) {
    const float y = r.y + r.h * 0.5f;
    input.press(at(r.x + r.w * from, y));
    frames(1);
    input.pointerTo(at(r.x + r.w * to, y + r.h));  // a hand drifts off the track: still held
    frames(1);
    input.release();
    frames(1);
  };
  const char* sliders[] = {"VolumeSlider", "MusicSlider", "EffectsSlider"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(sliders[i]);
    Object* o = rt.scenes().find(sliders[i]);
    ASSERT_NE(o, nullptr);
    const std::vector<int> before = volumes();
    drag(o->getComponent<UiSlider>()->screenRect(), 0.5f, 0.25f);
    // Only the slider's own entry is changed, so a drag that also moved another volume fails.
    // Letting go at a quarter of the width must give 25.
    std::vector<int> expected = before;
    expected[static_cast<std::size_t>(i)] = 25;
    EXPECT_EQ(volumes(), expected);
  }
  const std::vector<int> before = volumes();
  UiImage* panel = rt.scenes().find("SettingsFrame")->getComponent<UiImage>();
  ASSERT_NE(panel, nullptr);
  const PixelRect p = panel->screenRect();
  // A strip one pixel high near the bottom of the panel, from 10% to 20% of its width. The drag
  // runs along all of it, and the last volumes must still stand.
  drag({p.x + p.w * 0.1f, p.y + p.h * 0.97f, p.w * 0.1f, 1}, 0, 1);
  EXPECT_EQ(volumes(), before);
}

TEST_F(FlowTest, TheKeyboardAloneGetsFromTheMenuIntoAMatch) {
  store.setInt("SavedQuest", 3);
  store.setInt("InAppUnlocked", 1);
  store.setInt("Tutorial0", 1);
  auto tap = [&](Key k) {  // a press and a release
    input.tapKey(k);
    frames(2);
  };
  // Gives an empty string when nothing has the focus, so the comparisons fail with a readable text
  // rather than a crash.
  auto focused = [&]() -> std::string {
    UiButton* b = ui.focusedButton();
    return b ? b->object().name : std::string();
  };
  // Enter on an ad closes it first, as it takes the focus over everything.
  auto closeAdByKeys = [&] {
    // If the focus lands elsewhere, the assertion leaves the lambda, so the loop cannot go round
    // for ever on an ad that Enter does not close.
    while (Ui::findButton("AdClose")) {
      tap(Key::Tab);
      ASSERT_EQ(focused(), "AdClose");
      tap(Key::Enter);
    }
  };
  rt.scenes().loadScene("MainMenu");
  frames(5);  // the backdrop comes in meanwhile; a scene change resets the focus
  tap(Key::Tab);
  EXPECT_EQ(focused(), "SplashSkip");
  tap(Key::Enter);
  ASSERT_TRUE(waitFor("PlayButton", 1));
  tap(Key::Tab);
  EXPECT_EQ(focused(), "PlayButton") << "play comes first";
  // Tab walks the menu in reading order and comes round again.
  std::vector<std::string> order;
  // The focus starts on PlayButton, so ten tabs visit the nine other buttons and the tenth comes
  // back to it.
  for (int i = 0; i < 10; ++i) {
    tap(Key::Tab);
    order.push_back(focused());
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"FootballModeButton", "TennisModeButton", "SettingsButton",
                                      "ShareButton", "RateButton", "MoreGamesButton", "ResetButton",
                                      "AboutButton", "ExitButton", "PlayButton"}));
  // Either mode button will do below PLAY, but going up from it must return to PLAY exactly.
  tap(Key::Down);
  EXPECT_NE(focused().find("ModeButton"), std::string::npos) << focused();
  tap(Key::Up);
  ASSERT_EQ(focused(), "PlayButton");
  tap(Key::Enter);
  frames(1);
  closeAdByKeys();
  // With InAppUnlocked stored, PLAY leads to the shop first; in the first test, where it was not
  // yet set, the same button went straight to the level select.
  ASSERT_EQ(scene(), "InAppPurchase");

  frames(5);
  tap(Key::Tab);
  EXPECT_EQ(focused(), "PlayButton");
  tap(Key::Enter);
  ASSERT_TRUE(atScene("CrazyLevelScene", 2));
  frames(5);
  closeAdByKeys();
  tap(Key::Tab);
  EXPECT_EQ(focused(), "LevelTile0") << "the tiles come first";
  // Three steps to the right from tile 0 reach tile 3, the highest one open with a saved quest of
  // 3. Enter must then store that number as the level.
  tap(Key::Right);
  tap(Key::Right);
  tap(Key::Right);
  EXPECT_EQ(focused(), "LevelTile3");
  tap(Key::Enter);
  ASSERT_TRUE(atScene("Loading", 1));
  EXPECT_EQ(store.getInt("levelKey"), 3);
  ASSERT_TRUE(atScene("MainScene", 2));
}

TEST_F(FlowTest, ThePilotGoesThroughTheMenusLevelAfterLevelFromAFreshSave) {
  MenuPilot pilot;
  pilot.printSummaries = false;
  // The dispatcher's part: a look at each interstitial, then close it; videos play out.
  double adSince = -1;
  auto step = [&] {
    pilot.act(input);
    if (Ui::findButton("AdClose")) {
      if (adSince < 0) adSince = Time::unscaledTime;
      // Measured in unscaled time, which keeps running when the game's time scale is 0, so an ad
      // over a stopped match is still closed after its second.
      if (Time::unscaledTime - adSince > 1.0) {
        Ui::press("AdClose");
        adSince = -1;
      }
    }
    rt.frame(kDt);
  };
  // The condition is tested before the pilot acts. Waiting for playing therefore stops with
  // StartButton still up and unpressed, and the test can press it and set the score itself.
  auto run = [&](const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  };
  auto playing = [&] { return scene() == "MainScene" && match() && Ui::findButton("StartButton"); };

  rt.scenes().loadScene("MainMenu");
  ASSERT_TRUE(run(playing, 20));
  EXPECT_EQ(store.getInt("SavedQuest"), 0);
  EXPECT_EQ(store.getInt("levelKey"), 0);
  EXPECT_EQ(store.getInt("Mode"), 1);

  // The tennis pilot would play; here the first level is won outright.
  ASSERT_TRUE(Ui::press("StartButton"));
  match()->tennis.playerScore = GameManager::MaxScoreTennis;
  ASSERT_TRUE(run([&] { return pilot.matchesReported() == 1; }, 6));
  // rfind with position 0 only matches at the very start, so this checks the prefix and leaves the
  // frame count open.
  EXPECT_EQ(pilot.lastSummary().rfind("level=0 mode=tennis result=won frames=", 0), 0u)
      << pilot.lastSummary();

  // Next, the closed shop sends it home, play, the new frontier tile, the second level.
  ASSERT_TRUE(run([&] { return playing() && store.getInt("levelKey") == 1; }, 25));
  EXPECT_EQ(store.getInt("SavedQuest"), 1);

  // A loss: the pilot tries again.
  ASSERT_TRUE(Ui::press("StartButton"));
  match()->tennis.botScore = GameManager::MaxScoreTennis;
  ASSERT_TRUE(run([&] { return pilot.matchesReported() == 2; }, 6));
  EXPECT_EQ(pilot.lastSummary().rfind("level=1 mode=tennis result=lost frames=", 0), 0u)
      << pilot.lastSummary();
  EXPECT_EQ(store.getInt("failcount"), 1);
  // The retry is the same scene and level as the lost match, so neither can tell them apart. Only
  // an outcome of None shows that a fresh match is up.
  ASSERT_TRUE(run(
      [&] {
        return playing() && Ui::findButton("StartButton") &&
               matchOutcome(*match()) == MatchOutcome::None;
      },
      10));

  // The second loss brings the skip offer: the pilot watches the video to its end, which
  // counts as a win for the progress and leads on to the next level.
  ASSERT_TRUE(Ui::press("StartButton"));
  match()->tennis.botScore = GameManager::MaxScoreTennis;
  ASSERT_TRUE(run([&] { return pilot.matchesReported() == 3; }, 6));
  ASSERT_TRUE(run([&] { return Ui::findButton("AdSkip") != nullptr; }, 5)) << "no video";
  ASSERT_TRUE(run([&] { return playing() && store.getInt("levelKey") == 2; }, 30));
  // The video moved the quest from 1 to 2 and cleared the loss count. Level 2 is football, so the
  // mode has changed from 1 to 0 as well.
  EXPECT_EQ(store.getInt("SavedQuest"), 2);
  EXPECT_EQ(store.getInt("failcount"), 0);
  EXPECT_EQ(store.getInt("Mode"), 0);
  EXPECT_TRUE(Log::contains("ad rewarded result finished"));
}

TEST_F(FlowTest, WithNoVideoThePilotDeclinesTheOfferAndGoesHome) {
  OfflineAds::fill = AdFill::NoFill;
  store.setInt("SavedQuest", 1);
  // One loss is already on record, so the single loss below is the second and brings the skip
  // offer.
  store.setInt("failcount", 1);
  MenuPilot pilot;
  pilot.printSummaries = false;
  auto run = [&](const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      pilot.act(input);
      rt.frame(kDt);
    }
    return done();
  };
  auto playing = [&] { return scene() == "MainScene" && match() && Ui::findButton("StartButton"); };
  rt.scenes().loadScene("MainMenu");
  ASSERT_TRUE(run(playing, 20));
  EXPECT_EQ(store.getInt("levelKey"), 1);
  ASSERT_TRUE(Ui::press("StartButton"));
  match()->tennis.botScore = GameManager::MaxScoreTennis;
  ASSERT_TRUE(run([&] { return Ui::findButton("WatchButton") != nullptr; }, 6));
  ASSERT_TRUE(run([&] { return Ui::findButton("OkButton") != nullptr; }, 3))
      << "the match says there is no video";
  ASSERT_TRUE(run([&] { return Ui::findButton("HomeButton") != nullptr; }, 5))
      << "no thanks, then the lost popup";
  ASSERT_TRUE(run([&] { return scene() == "MainMenu"; }, 5));
  ASSERT_TRUE(run(playing, 20)) << "and on to the same level again";
  // Nothing was granted: the pilot is back at level 1 and the frontier has not moved.
  EXPECT_EQ(store.getInt("levelKey"), 1);
  EXPECT_EQ(store.getInt("SavedQuest"), 1);
}

// The selection screen as drawn in a real window (under Xvfb): the closed rival side is a
// silhouette, and a locked skin puts the gold lock sign over the player.
// The level select's legend: each ball icon stands a clear gap before its word, at any window
// shape (the icon keeps its square and centres in its box, the word starts at its box's edge).
TEST_F(FlowTest, TheLegendsIconsStandClearOfTheirWords) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{720, 1280},
                      std::pair{2560, 1080}}) {
    Screen::width = w;
    Screen::height = h;
    rt.scenes().loadScene("CrazyLevelScene");
    frames(2);
    for (auto [icon, word] : {std::pair{"LegendFootball", "LegendFootballText"},
                              std::pair{"LegendTennis", "LegendTennisText"}}) {
      Object* i = rt.scenes().find(icon);
      Object* t = rt.scenes().find(word);
      ASSERT_TRUE(i && t) << icon;
      const PixelRect ir = i->getComponent<UiElement>()->screenRect();
      const PixelRect tr = t->getComponent<UiElement>()->screenRect();
      // The gap must be at least a quarter of the icon's width: an icon 40 wide that ends at x 140
      // needs its word to start at 150 or later.
      EXPECT_GE(tr.x - (ir.x + ir.w), 0.25f * ir.w) << icon << " at " << w << "x" << h;
    }
  }
}

class SelectionLook : public FlowTest {
 protected:
  void SetUp() override {
    // This has to come before the base setup. GoogleTest still calls TearDown after a skip, so
    // TearDown makes the same test and leaves alone what was never set up.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run to draw";
    FlowTest::SetUp();
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.title = "look";
    ASSERT_TRUE(presenter.open(o));
    presenter.addOverlay(&overlay);
    rt.addModule(&presenter);
    shotPath = (std::filesystem::temp_directory_path() /
                ("zd_selection_" + std::to_string(::getpid()) + ".png"))
                   .string();
  }
  void TearDown() override {
    if (!std::getenv("DISPLAY")) return;
    // The presenter leaves the runtime before the shutdown and closes its window last, after the
    // scenes that were drawn in it are done with.
    rt.removeModule(&presenter);
    FlowTest::TearDown();
    presenter.close();
    std::filesystem::remove(shotPath);
  }
  void shoot() {
    frames(3);
    ASSERT_TRUE(presenter.saveScreenshot(shotPath));
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, so pixels is tightly
    // packed RGB. w and h become the size of the picture, which may differ from Screen.
    unsigned char* data = stbi_load(shotPath.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr);
    pixels.assign(data, data + w * h * 3);
    stbi_image_free(data);
  }
  // Pixel at a point of the scene as the main camera shows it.
  const unsigned char* seen(Vec3 world) {
    // The camera's point is in Screen pixels with y going up, while picture rows run from the top,
    // so it is scaled and then flipped. With a screen 720 high and a picture of 1440, y 180
    // becomes 360 and then row 1079. The point must lie inside the window, and the returned
    // pointer holds only until the next shoot().
    Vec3 p = Camera::main()->worldToScreenPoint(world);
    const int x = static_cast<int>(p.x * static_cast<float>(w) / static_cast<float>(Screen::width));
    const int y =
        h - 1 - static_cast<int>(p.y * static_cast<float>(h) / static_cast<float>(Screen::height));
    return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(x)) *
                   3];
  }
  const unsigned char* centreOf(const std::string& object) {
    // UI rectangles already count from the top left, so this one scales without the flip.
    PixelRect r = rt.scenes().find(object)->getComponent<UiElement>()->screenRect();
    const int x = static_cast<int>((r.x + r.w * 0.5f) * static_cast<float>(w) /
                                   static_cast<float>(Screen::width));
    const int y = static_cast<int>((r.y + r.h * 0.5f) * static_cast<float>(h) /
                                   static_cast<float>(Screen::height));
    return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(x)) *
                   3];
  }

  Presenter presenter;
  UiOverlay overlay{&ui};
  std::string shotPath;
  std::vector<unsigned char> pixels;
  int w = 0, h = 0;
};

TEST_F(SelectionLook, TheClosedRivalIsASilhouetteAndALockedSkinShowsTheLock) {
  store.setInt("SavedQuest", 3);
  store.setInt("InAppUnlocked", 1);
  store.setInt("Tutorial0", 1);
  rt.scenes().loadScene("InAppPurchase");
  frames(2);
  press("PlayerSkinNext");  // skin 1 is still locked
  shoot();
  Object* user = rt.scenes().find("UserCharacter0");
  Object* rival = rt.scenes().find("RivalCharacter0");
  ASSERT_TRUE(user && rival);
  const unsigned char* chest = seen(rival->position() + Vec3{0, 1.25f, 0});
  // The three channels together stay under 90, below 30 each on average.
  EXPECT_LT(chest[0] + chest[1] + chest[2], 90) << "the rival is drawn dark";
  const unsigned char* lock = centreOf("PlayerLockImage");
  // Much red, a good deal of green and little blue make the gold of the sign.
  EXPECT_GT(lock[0], 180);
  EXPECT_GT(lock[1], 120);
  EXPECT_LT(lock[2], 110);
}

// The lock of a locked skin leaves the face in view, with its caption on a card of its own; the
// chosen character of each side is marked.
TEST_F(SelectionLook, TheLockLeavesTheFaceFreeAndTheChoiceIsMarked) {
  store.setInt("SavedQuest", 3);
  store.setInt("InAppUnlocked", 1);
  store.setInt("Tutorial0", 1);
  rt.scenes().loadScene("InAppPurchase");
  frames(2);
  press("PlayerSkinNext");
  shoot();
  Object* user = rt.scenes().find("UserCharacter0");
  ASSERT_NE(user, nullptr);
  // A point 1.65 above the character's position stands for the face. It is turned into top left
  // coordinates because the lock's rectangles are tested in those.
  const Vec3 face = Camera::main()->worldToScreenPoint(user->position() + Vec3{0, 1.65f, 0});
  const float faceX = face.x, faceY = static_cast<float>(Screen::height) - face.y;  // top left
  for (const char* name : {"PlayerLockImage", "PlayerLockCard"}) {
    Object* o = rt.scenes().find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->activeInHierarchy()) << name;
    EXPECT_FALSE(o->getComponent<UiImage>()->screenRect().contains(faceX, faceY)) << name;
  }
  const unsigned char* card = centreOf("PlayerLockCard");
  EXPECT_LT(card[0] + card[1] + card[2], 200) << "the caption sits on a dark card";

  auto shown = [&](const char* name) {
    Object* o = rt.scenes().find(name);
    return o && o->activeInHierarchy();
  };
  EXPECT_TRUE(shown("PlayerChosen0"));
  EXPECT_FALSE(shown("PlayerChosen1"));
  // The choice is changed directly, not by a button, so the marks must follow the value itself
  // within a frame.
  gameplay::player = 1;
  frames(1);
  EXPECT_FALSE(shown("PlayerChosen0"));
  EXPECT_TRUE(shown("PlayerChosen1"));
  EXPECT_NE(Ui::findButton("PlayerType1Button")->color, Ui::findButton("PlayerType0Button")->color);
}

TEST(MenuPilotSummaryTest, OneLinePerMatch) {
  // The first flag picks football over tennis and the second tells a win, so false and true read
  // as a tennis match won.
  EXPECT_EQ(MenuPilot::summary(4, false, true, 2210), "level=4 mode=tennis result=won frames=2210");
  EXPECT_EQ(MenuPilot::summary(5, true, false, 90), "level=5 mode=football result=lost frames=90");
}

}  // namespace
}  // namespace zd
