// The real match scene, headless: its wiring, its buttons pressed by name, and its look where a
// player would notice (buttons on screen, the orbit camera taking the view at the end).
#include "content/main_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/registry.h"
#include "game/football/shoot.h"
#include "game/football/success_camera.h"
#include "game/football/triggerpannel.h"
#include "game/match/game_manager.h"
#include "game/match/match_outcome.h"
#include "game/menus/gameplay.h"
#include "game/tennis/player.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/offline_ads.h"
#include "platform/ads/rewarded_video_service.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goalkeeper.h"
#include "platform/physics/bullet_world.h"
#include "platform/render/assets.h"
#include "platform/render/character_model.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/store/store.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_tree.h"
#include "support/class_wide.h"

namespace zd {
namespace {

// Runs the real match scene in a runtime without a window and with near-empty scenes in place of
// the menu and the shop, so leaving the match is seen by the active scene's name alone. A test
// calls open() with a sport and a level, presses buttons or keys, and forces an ending by setting
// the goal flag, the tries or a score. It then lets time pass and reads popups, store values,
// cameras and the time scale. open() writes the save values itself, so a test that needs another
// frontier sets it afterwards. MainSceneWithAds adds an ad module for the skip offer.
class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.setStore(&store);
    rt.setPhysics(std::make_unique<BulletWorld>());
    rt.scenes().registerScene("MainScene", content::mainSceneSteps());
    rt.scenes().registerScene("MainMenu", [](Scene& s) { s.createObject("MenuMarker"); });
    rt.scenes().registerScene("InAppPurchase", [](Scene& s) { s.createObject("ShopMarker"); });
    rt.addModule(&input);
    rt.addModule(&ui);
  }
  void TearDown() override { rt.shutdown(); }
  static void resetClassWide() { test::resetClassWide(); }

  void open(int mode, int level) {
    // A frontier above nearly all the levels used here, so winning one of them does not advance
    // it. Level progress is only checked by tests that overwrite this value after open().
    store.setInt("SavedQuest", 20);
    store.setInt("Mode", mode);
    store.setInt("levelKey", level);
    rt.scenes().loadScene("MainScene");
    rt.frame(kDt);
    // gm is refreshed only here. After a restart by button or key it still points into the scene
    // that was left, so tests then go by names and static fields until the next open().
    gm = rt.scenes().findComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
  }
  void frames(int n) { rt.runFrames(n, kDt); }
  void play(double seconds) {
    const double end = Time::time + seconds;
    // Counts scaled game time, so play(1.6) is about 96 frames. The small margin keeps rounding
    // from adding a frame.
    while (Time::time + 1e-9 < end) {
      rt.frame(kDt);
      // A popup that stops the clock would leave Time::time short of the end for ever; this ends
      // the loop instead.
      if (Time::timeScale <= 0) break;
    }
  }
  bool shown(const char* name) {
    // An object that does not exist counts as not shown, the same as one hidden by itself or by a
    // parent.
    Object* o = rt.scenes().find(name);
    return o && o->activeInHierarchy();
  }
  std::string active() { return rt.scenes().activeScene()->name(); }
  bool press(const char* name) {
    // The frame runs even if the press failed, so the result has to be kept from before it.
    const bool ok = Ui::press(name);
    frames(1);
    return ok;
  }
  // A key pressed and let go; the second frame applies a scene change it asked for.
  void tap(Key k) {
    input.tapKey(k);
    frames(2);
  }

  static constexpr float kDt = 1.0f / 60.0f;
  Runtime rt;
  MemoryStore store;
  ScriptedInput input;
  UiModule ui;
  GameManager* gm = nullptr;
};

// The same scene with the offline ads filling every request.
class MainSceneWithAds : public MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    OfflineAds::fill = AdFill::Fill;
    adSettings() = AdSettings::defaults();
    rt.addModule(&ads);
  }
  void TearDown() override {
    MainSceneTest::TearDown();
    // The fill mode outlives the test, and the test with the quiet video changes it.
    OfflineAds::fill = AdFill::Fill;
  }
  // Closes a full-window interstitial or splash, as a person would.
  void closeAds() {
    while (Ui::findButton("AdClose")) press("AdClose");
  }
  // A football match on the frontier level lost for the second time: the skip offer is up.
  void reachSkipOffer() {
    // The one loss goes in before the match, so the loss below is the second. The frontier has to
    // wait until after open(), which would overwrite it with 20; at 5 a granted level can be seen
    // as 6.
    store.setInt("failcount", 1);
    open(0, 5);
    store.setInt("SavedQuest", 5);
    press("StartButton");
    closeAds();
    GameManager::Tries = 0;
    play(1.6);
    ASSERT_TRUE(shown("SkipOffer"));
    // The ending may bring an interstitial over the offer, and it would be in the way of the
    // buttons the caller presses next.
    closeAds();
  }
  OfflineAds ads;
};

TEST_F(MainSceneTest, LoadsInStepsWithRisingProgress) {
  store.setInt("Mode", 1);
  auto load = rt.scenes().loadSceneAsync("MainScene");
  // Starting below zero lets the first sample count as a rise, even at progress 0. At least three
  // rises within 20 frames show that the scene is built in steps.
  float last = -1;
  int rises = 0;
  for (int i = 0; i < 20 && !load->isDone; ++i) {
    rt.frame(kDt);
    if (load->progress > last) ++rises;
    last = load->progress;
  }
  EXPECT_TRUE(load->isDone);
  EXPECT_GE(rises, 3);
  EXPECT_NE(rt.scenes().findComponent<GameManager>(), nullptr);
}

// Nothing draws headless, so a headless match must not pay for drawing textures: each one the
// scene uses is put off until something draws it, and then drawn once.
TEST_F(MainSceneTest, AHeadlessMatchLeavesItsTexturesUndrawn) {
  // The texture store is shared, so it is emptied first; a texture that another test had drawn
  // would fail the loop below.
  Assets::clear();
  open(0, 5);
  frames(30);
  Texture* grass = Assets::findTexture("FootballGrass");
  ASSERT_NE(grass, nullptr);
  for (auto& [name, t] : assetStore().textures) {
    EXPECT_TRUE(t->rgba.empty()) << name << " was drawn";
    EXPECT_EQ(t->width, 0) << name;
  }
  // The first call draws and reports true, the second finds nothing left to draw. Four bytes are
  // stored for each pixel, hence width times height times 4.
  ASSERT_TRUE(grass->drawPending());
  EXPECT_EQ(grass->rgba.size(), static_cast<std::size_t>(grass->width) * grass->height * 4);
  EXPECT_GT(grass->width, 0);
  EXPECT_FALSE(grass->drawPending()) << "drawn once";
}

TEST_F(MainSceneTest, EveryFieldTheMatchUsesIsWired) {
  open(0, 5);
  ASSERT_EQ(gm->popups.size(), 6u);
  for (Object* p : gm->popups) EXPECT_NE(p, nullptr);
  EXPECT_NE(gm->AdsObj, nullptr);
  EXPECT_NE(gm->fbads, nullptr);
  for (auto* t :
       {gm->instructions, gm->football.score, gm->football.triesleft, gm->tennis.PlayerScoreTxt,
        gm->tennis.BotScoreTxt, gm->tennis.PlayerTotalScoreTxt, gm->tennis.BotTotalScoreTxt})
    EXPECT_NE(t, nullptr);
  for (Object* o :
       {gm->football.tut, gm->tennis.tut1, gm->football.tapp, gm->football.cubestop, gm->joystick,
        gm->football.goalkeeper, gm->football.camerachanger, gm->football.demoshootai})
    EXPECT_NE(o, nullptr);
  ASSERT_EQ(gm->cameras.size(), 2u);
  // Index 0 is the football camera and index 1 the tennis one. Both orbits start disabled, as they
  // take the view only after a win.
  for (Object* c : gm->cameras) {
    ASSERT_NE(c, nullptr);
    auto* orbit = c->getComponent<SuccessCamera>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_NE(orbit->Player, nullptr);
    EXPECT_FALSE(orbit->enabled());
  }
  ASSERT_EQ(gm->sounds.size(), 2u);
  // The order matters, since the clips are told apart by index: 0 for a loss, 1 for a win.
  EXPECT_EQ(gm->sounds[0]->clip->name, "lose");
  EXPECT_EQ(gm->sounds[1]->clip->name, "win");
  for (AudioClip* c : {gm->tennis.hitEase, gm->tennis.hitHard, gm->tennis.HitOnlySound,
                       gm->tennis.rightSound, gm->tennis.wrongSound})
    EXPECT_NE(c, nullptr);
  EXPECT_NE(rt.scenes().findComponent<Light>(), nullptr);
  EXPECT_EQ(gm->football.score->text, "0");
}

TEST_F(MainSceneTest, FootballShowsItsHudAndObjective) {
  open(0, 5);
  EXPECT_TRUE(shown("StartPopup"));
  EXPECT_EQ(Ui::findText("ObjectiveText")->text, "Shoot the Ball and Score 2 Times...");
  EXPECT_NE(Ui::findText("ScoreText"), nullptr);
  EXPECT_EQ(Ui::findText("TriesText")->text, "12");
  EXPECT_EQ(Ui::findText("PlayerScoreText"), nullptr) << "the tennis HUD stays with its set";
  EXPECT_NE(Ui::findButton("PauseButton"), nullptr);
}

TEST_F(MainSceneTest, TennisShowsItsHudAndObjective) {
  open(1, 4);
  EXPECT_EQ(Ui::findText("ObjectiveText")->text, "Collect 12 points to win the match.");
  EXPECT_EQ(Ui::findText("PlayerScoreText")->text, "0");
  EXPECT_EQ(Ui::findText("BotTargetText")->text, "12");
  EXPECT_EQ(Ui::findText("ScoreText"), nullptr);
}

TEST_F(MainSceneTest, StartPauseResumeButtons) {
  open(1, 0);
  // The joystick is active only during play: off behind the intro, on after the start, off again
  // in a pause and back on after it.
  EXPECT_FALSE(gm->joystick->activeSelf());
  ASSERT_TRUE(press("StartButton"));
  EXPECT_FALSE(shown("StartPopup"));
  EXPECT_TRUE(gm->joystick->activeSelf());
  ASSERT_TRUE(press("PauseButton"));
  EXPECT_TRUE(shown("PausePopup"));
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_FALSE(gm->joystick->activeSelf());
  ASSERT_TRUE(press("ResumeButton"));
  EXPECT_FALSE(shown("PausePopup"));
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(gm->joystick->activeSelf());
}

TEST_F(MainSceneTest, PausePopupLeavesByRestartOrHome) {
  open(0, 2);
  press("StartButton");
  press("PauseButton");
  ASSERT_TRUE(press("RestartButton"));
  EXPECT_EQ(active(), "MainScene");
  EXPECT_TRUE(shown("StartPopup"));
  EXPECT_FALSE(shown("PausePopup"));
  press("StartButton");
  press("PauseButton");
  ASSERT_TRUE(press("HomeButton"));
  EXPECT_EQ(active(), "MainMenu");
  // The pause had stopped the clock, and leaving from it must start it again or the next scene
  // would stand still.
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(MainSceneTest, WonPopupButtonsAndTheOrbitView) {
  open(0, 2);
  press("StartButton");
  // Level 2 needs a single goal, so this flag alone wins the match. The orbit camera has the view
  // one frame later, while the popup takes about three seconds.
  GameManager::Goal = true;
  frames(1);
  EXPECT_EQ(Camera::main()->object().name, "FootballSuccessCamera");
  play(3.1);
  EXPECT_TRUE(shown("WonPopup"));
  EXPECT_EQ(matchOutcome(rt.scenes()), MatchOutcome::Won);
  // Level 2 lies below the frontier of 20, so the win must leave the saved progress as it was.
  EXPECT_EQ(store.getInt("SavedQuest"), 20);
  ASSERT_TRUE(press("RateButton"));
  EXPECT_EQ(System::lastOpened, System::resolveURL("market://details?id=com.vorlenta.zandrivo"));
  ASSERT_TRUE(press("NextButton"));
  EXPECT_EQ(active(), "InAppPurchase");
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(MainSceneTest, TennisOrbitCircleTheUsersCharacter) {
  // Set before the scene is built, because the orbit's target is checked right after loading and
  // must already be the second character.
  gameplay::player = 1;
  open(1, 3);
  auto* orbit = gm->cameras[1]->getComponent<SuccessCamera>();
  EXPECT_EQ(orbit->Player, gm->tennis.Players[1]);
  press("StartButton");
  gm->tennis.playerScore = GameManager::MaxScoreTennis;
  frames(1);
  EXPECT_EQ(Camera::main()->object().name, "TennisSuccessCamera");
  play(3.1);
  EXPECT_TRUE(shown("WonPopup"));
  ASSERT_TRUE(press("RestartButton"));
  EXPECT_EQ(active(), "MainScene");
}

// The end camera shows the whole figure it circles, wherever the match left it, before the won
// popup and beside it once it is up (the popup hides what lies behind its panel).
TEST_F(MainSceneTest, TheEndCameraFramesTheWholeFigureBesideThePopup) {
  struct Case {
    int mode, level;
    Vec3 moved;  // where the match took the character after the scene was built
  };
  const Case cases[] = {{0, 2, {0.6f, 0, 1.5f}}, {0, 8, {2.4f, 0, 0}}, {1, 3, {-2.5f, 0, 3}}};
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level) +
                   " at " + std::to_string(w) + "x" + std::to_string(h));
      Screen::width = w;
      Screen::height = h;
      resetClassWide();  // the last case's win left the time stopped
      Time::timeScale = 1;
      gameplay::player = 0;
      open(c.mode, c.level);
      press("StartButton");
      const int i = c.mode == 0 ? 0 : 1;
      Object* figure = gm->cameras[static_cast<std::size_t>(i)]->getComponent<SuccessCamera>()->Player;
      ASSERT_NE(figure, nullptr);
      auto* model = figure->getComponent<CharacterModel>();
      ASSERT_NE(model, nullptr);
      // The figure is moved before the win, so a camera that aimed at the place where the scene
      // was built would miss it.
      figure->setPosition(figure->position() + c.moved);
      if (c.mode == 0)
        GameManager::Goal = true;
      else
        gm->tennis.playerScore = GameManager::MaxScoreTennis;
      Object* panel = rt.scenes().find("WonPopupPanel");
      ASSERT_NE(panel, nullptr);
      int checked = 0;
      // Runs until the popup stops the clock, with 200 frames as a limit so that a match that
      // never ends cannot hang the test.
      for (int f = 0; f < 200 && Time::timeScale > 0; ++f) {
        frames(1);
        // Every tenth frame is checked, and also the one where time has stopped, as that is the
        // view the player is left with. About 180 frames give some 19 checks, so more than 15 is
        // asked for at the end.
        if (f % 10 != 0 && Time::timeScale > 0) continue;
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        ASSERT_NE(cam->object().getComponent<SuccessCamera>(), nullptr) << cam->object().name;
        Vec3 lo, hi;
        ASSERT_TRUE(model->bounds(lo, hi));
        const bool popupUp = panel->activeInHierarchy();
        const PixelRect r = panel->getComponent<UiElement>()->screenRect();
        for (int k = 0; k < 8; ++k) {
          // The three bits of k choose the low or high side on each axis: k = 5 gives high x, low
          // y and high z. The eight corners together enclose the whole figure.
          const Vec3 corner{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
          const Vec3 p = cam->worldToScreenPoint(corner);
          // The depth is needed too, since a point behind the camera can still land inside the
          // window's x and y range.
          EXPECT_GT(p.z, cam->nearClip);
          EXPECT_GE(p.x, 0);
          EXPECT_LE(p.x, w);
          EXPECT_GE(p.y, 0);
          EXPECT_LE(p.y, h);
          if (popupUp) {
            // Pixel rows of the UI run from the top.
            const float y = h - p.y;
            EXPECT_FALSE(p.x > r.x && p.x < r.x + r.w && y > r.y && y < r.y + r.h)
                << "corner " << k << " behind the popup";
          }
        }
        ++checked;
      }
      EXPECT_TRUE(panel->activeInHierarchy());
      EXPECT_GT(checked, 15);
    }
  }
}

// From inside the goal the keeper's view would look through the net's grid; the shooter's view
// from the pitch shows the net.
TEST_F(MainSceneTest, TheKeepersViewIsNotSeenThroughTheNet) {
  // Collects the names of the visible net objects with at least one sampled point inside the
  // window and beyond the near plane.
  auto netInView = [&] {
    Camera* cam = Camera::main();
    std::vector<std::string> seen;
    for (const auto& scene : rt.scenes().openScenes())
      for (const auto& o : scene->objects()) {
        if (o->tag != "Net" || !o->meshVisible || !o->activeInHierarchy()) continue;
        auto* mr = o->getComponent<MeshRenderer>();
        if (!mr) continue;
        // Maps a unit cube centred on zero to the net's box in the world, so the samples below can
        // run from -0.5 to 0.5 on each axis.
        const Mat4 m = o->worldMatrix() * Mat4::trs(mr->offset, Quat::identity(), mr->size);
        bool in = false;
        // Nine by nine points on each of the two faces in depth, 162 at most. The loops end at the
        // first one in view, as one is enough.
        for (int i = 0; i <= 8 && !in; ++i)
          for (int j = 0; j <= 8 && !in; ++j)
            for (int k = 0; k <= 1 && !in; ++k) {
              const Vec3 p = cam->worldToScreenPoint(
                  m.transformPoint({i / 8.0f - 0.5f, j / 8.0f - 0.5f, k - 0.5f}));
              in = p.z > cam->nearClip && p.x > 0 && p.x < Screen::width && p.y > 0 &&
                   p.y < Screen::height;
            }
        if (in) seen.push_back(o->name);
      }
    return seen;
  };
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    Screen::width = w;
    Screen::height = h;
    open(0, 8);
    press("StartButton");
    frames(30);
    EXPECT_EQ(netInView(), std::vector<std::string>{}) << w << "x" << h;
    open(0, 2);
    press("StartButton");
    frames(30);
    // The second half also guards the first: if the search could find no net at all, the keeper's
    // empty list would prove nothing.
    EXPECT_FALSE(netInView().empty()) << "the shooter sees the net, " << w << "x" << h;
  }
}

TEST_F(MainSceneTest, LostPopupThenSkipOfferButtons) {
  open(0, 5);
  press("StartButton");
  GameManager::Tries = 0;
  play(1.6);
  EXPECT_TRUE(shown("LostPopup"));
  EXPECT_EQ(matchOutcome(rt.scenes()), MatchOutcome::Lost);
  ASSERT_TRUE(press("RestartButton"));
  EXPECT_FALSE(shown("LostPopup"));

  // The restart keeps the store, so the first loss is still on record and this second one brings
  // the offer in place of the plain lost popup.
  press("StartButton");
  GameManager::Tries = 0;
  play(1.6);
  EXPECT_TRUE(shown("SkipOffer"));
  EXPECT_EQ(matchOutcome(rt.scenes()), MatchOutcome::Lost);
  // No offline ads: no video and no interstitial, so the notice says so.
  ASSERT_TRUE(press("WatchButton"));
  EXPECT_TRUE(shown("VideoNotAvailable"));
  ASSERT_TRUE(press("OkButton"));
  EXPECT_FALSE(shown("VideoNotAvailable"));
  EXPECT_TRUE(shown("SkipOffer"));
  ASSERT_TRUE(press("NoButton"));
  EXPECT_FALSE(shown("SkipOffer"));
  // Declining does not leave the match. It uncovers the ordinary lost popup with its own buttons.
  EXPECT_TRUE(shown("LostPopup"));
  ASSERT_TRUE(press("HomeButton"));
  EXPECT_EQ(active(), "MainMenu");
}

TEST_F(MainSceneTest, LevelExtrasShowInTheirLevels) {
  open(0, 17);
  EXPECT_TRUE(gm->football.cubestop->activeInHierarchy());
  EXPECT_FALSE(gm->football.tapp->activeInHierarchy());
  for (Object* part : gm->football.goalparts) EXPECT_FALSE(part->meshVisible);
  // The hidden goal is not outlined by anything else either.
  EXPECT_EQ(gm->football.cubestop->getComponentInChildren<MeshRenderer>(), nullptr);
  // The runtime is shut down between the two levels, so nothing from level 17 can answer for level
  // 26. After this gm is stale until open() sets it again.
  rt.shutdown();
  open(0, 26);
  EXPECT_TRUE(gm->football.tapp->activeInHierarchy());
  EXPECT_FALSE(gm->football.cubestop->activeInHierarchy());
}

// Every popup's buttons sit on screen, big enough to hit, without covering each other.
TEST_F(MainSceneTest, PopupButtonsAreLargeAndApart) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768},
                      std::pair{800, 600}, std::pair{3840, 2160}, std::pair{1080, 1920}}) {
    Screen::width = w;
    Screen::height = h;
    open(0, 5);
    for (Object* p : gm->popups) {
      // One popup is shown at a time, so buttons of different popups never count as covering each
      // other.
      for (Object* q : gm->popups) q->setActive(q == p);
      std::vector<UiButton*> buttons;
      // A button belongs to the popup if the popup is found among its parents. This leaves out
      // buttons of the HUD that are on screen as well.
      for (UiButton* b : Ui::shownButtons())
        for (Object* a = &b->object(); a; a = a->parent())
          if (a == p) buttons.push_back(b);
      EXPECT_FALSE(buttons.empty()) << p->name;
      for (UiButton* b : buttons) {
        const PixelRect r = b->screenRect();
        SCOPED_TRACE(p->name + "/" + b->object().name + " at " + std::to_string(w));
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, w);
        EXPECT_LE(r.y + r.h, h);
        // On a stage 720 high a button needs at least 50.4 pixels of height, and the next check
        // asks for a width of one and a half times its height.
        EXPECT_GE(r.h, 0.07f * Ui::stage().h);  // a portrait window lays out in a 4:3 band
        EXPECT_GE(r.w, 1.5f * r.h);
        for (UiButton* o : buttons) {
          if (o == b) continue;
          const PixelRect s = o->screenRect();
          // Two rectangles are apart if they are separated on at least one axis; edges that just
          // touch are allowed.
          const bool apart =
              r.x + r.w <= s.x || s.x + s.w <= r.x || r.y + r.h <= s.y || s.y + s.h <= r.y;
          EXPECT_TRUE(apart) << o->object().name;
        }
      }
    }
    rt.shutdown();
  }
}

// The back key (Escape, a controller's B), P (a controller's Start) and R as a player meets them.
TEST_F(MainSceneTest, TheKeysPauseResumeAndLeaveLikeTheButtons) {
  open(0, 2);
  tap(Key::Escape);  // the back key on the intro goes home
  EXPECT_EQ(active(), "MainMenu");

  open(0, 2);
  tap(Key::Enter);  // PLAY has the focus from the start
  ASSERT_FALSE(shown("StartPopup"));
  EXPECT_EQ(Time::timeScale, 1);
  // The same key opens the pause and closes it again, and each round must leave the clock running
  // for the next.
  for (Key k : {Key::Escape, Key::P}) {
    SCOPED_TRACE(k == Key::P ? "P" : "Escape");
    tap(k);
    EXPECT_TRUE(shown("PausePopup"));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(ui.focusedButton(), Ui::findButton("ResumeButton"));
    tap(k);
    EXPECT_FALSE(shown("PausePopup"));
    EXPECT_EQ(Time::timeScale, 1);
  }
  // R is tried during play first, where it must do nothing. The intro would be up again if it had
  // restarted the match.
  tap(Key::R);  // only from a popup
  EXPECT_FALSE(shown("StartPopup"));
  tap(Key::Escape);
  tap(Key::R);
  EXPECT_TRUE(shown("StartPopup")) << "restarted";
  EXPECT_FALSE(shown("PausePopup"));
}

TEST_F(MainSceneTest, TheArrowsMoveThePlayerNotTheMenuFocus) {
  open(1, 0);
  press("StartButton");
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab}) {
    tap(k);
    // During play these keys belong to the match, so none of them may give a button the focus. If
    // one did, the Enter below could press PAUSE.
    EXPECT_EQ(ui.focusedButton(), nullptr);
  }
  tap(Key::Enter);
  EXPECT_FALSE(shown("PausePopup"));
  // A popup is the keys' again.
  tap(Key::Escape);
  tap(Key::Right);
  EXPECT_NE(ui.focusedButton(), nullptr);
}

// Once the won or lost sequence runs, nothing can pause it: Home from a pause would forfeit the
// win's advance, Restart would skip the loss count.
// The first levels' hints come up beside the intro, in front of the popups, for each sport and
// at every window shape.
TEST_F(MainSceneTest, TheHintIsSeenBesideTheIntro) {
  struct Case {
    int mode, level;
    const char* hint;
  };
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{1080, 1920}}) {
    for (Case c : {Case{0, 2, "FootballTutorial"}, Case{1, 0, "TennisTutorial"}}) {
      SCOPED_TRACE(std::string(c.hint) + " at " + std::to_string(w) + "x" + std::to_string(h));
      Screen::width = w;
      Screen::height = h;
      open(c.mode, c.level);
      frames(1);
      ASSERT_TRUE(shown(c.hint));
      ASSERT_TRUE(shown("StartPopup"));
      const PixelRect hint = rt.scenes().find(c.hint)->getComponent<UiElement>()->screenRect();
      const PixelRect panel =
          rt.scenes().find("StartPopupFrame")->getComponent<UiElement>()->screenRect();
      EXPECT_TRUE(hint.x >= panel.x + panel.w || hint.x + hint.w <= panel.x ||
                  hint.y + hint.h <= panel.y || hint.y >= panel.y + panel.h)
          << "beside it, or under it in a tall window";
      EXPECT_LE(hint.x + hint.w, static_cast<float>(w));
      // Drawn after the popup's dim, so nothing covers it.
      const auto& items = UiTree::shown();
      auto order = [&](const char* name) {
        for (std::size_t i = 0; i < items.size(); ++i)
          if (items[i].element->object().name == name) return static_cast<int>(i);
        return -1;
      };
      EXPECT_GT(order((std::string(c.hint) + "Card").c_str()), order("StartPopupDim"));
      rt.shutdown();
    }
  }
}

// The first foot-tennis level's hint lies clear of the play: wherever the character walks on
// its half, at desktop and phone sizes, the hint covers no part of it, nor the score, the pause
// button or the stick; the score and the pause button stay at the top of the screen.
TEST_F(MainSceneTest, TheTennisHintAndHudCoverNeitherTheCharacterNorEachOther) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{800, 600},
                      std::pair{720, 1280}, std::pair{390, 844}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Screen::width = w;
    Screen::height = h;
    resetClassWide();
    Time::timeScale = 1;
    open(1, 0);
    press("StartButton");
    Object* figure = nullptr;
    for (Object* p : gm->tennis.Players)
      if (p && p->activeInHierarchy()) figure = p;
    ASSERT_NE(figure, nullptr);
    auto* player = figure->getComponent<Player>();
    auto* model = figure->getComponent<CharacterModel>();
    ASSERT_NE(model, nullptr);
    const float z0 = player->minZ, z1 = Player::kHalfCourtZ;
    const float midX = (player->minX + player->maxX) / 2;
    int looked = 0;
    for (Vec3 at : {Vec3{midX, 0, z1}, Vec3{player->minX, 0, z1}, Vec3{player->maxX, 0, z1},
                    Vec3{player->minX, 0, z0}, Vec3{player->maxX, 0, z0},
                    Vec3{midX, 0, (z0 + z1) / 2}}) {
      figure->setPosition(at);
      frames(30);  // the court camera follows
      ASSERT_TRUE(shown("TennisTutorial")) << "the hint is up for the first seconds";
      const PixelRect hint = rt.scenes().find("TennisTutorial")->getComponent<UiElement>()->screenRect();
      EXPECT_GE(hint.x, 0);
      EXPECT_GE(hint.y, 0);
      EXPECT_LE(hint.x + hint.w, static_cast<float>(w));
      Camera* cam = Camera::main();
      ASSERT_NE(cam, nullptr);
      Vec3 lo, hi;
      ASSERT_TRUE(model->bounds(lo, hi));
      for (int k = 0; k < 8; ++k) {
        const Vec3 corner{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
        const Vec3 p = cam->worldToScreenPoint(corner);
        const float y = static_cast<float>(h) - p.y;  // UI rows run from the top
        EXPECT_FALSE(hint.contains(p.x, y))
            << "corner " << k << " of the character at x " << at.x << " z " << at.z;
        // The camera keeps the character in the picture, a narrow one too.
        EXPECT_TRUE(p.x >= 0 && p.x <= static_cast<float>(w) && y >= 0 &&
                    y <= static_cast<float>(h))
            << "corner " << k << " off the screen for the character at x " << at.x << " z "
            << at.z;
      }
      ++looked;
    }
    EXPECT_EQ(looked, 6);
    auto rectOf = [&](const char* name) {
      return rt.scenes().find(name)->getComponent<UiElement>()->screenRect();
    };
    auto apart = [](const PixelRect& a, const PixelRect& b) {
      return a.x >= b.x + b.w || a.x + a.w <= b.x || a.y >= b.y + b.h || a.y + a.h <= b.y;
    };
    const PixelRect hint = rectOf("TennisTutorial");
    for (const char* other : {"Scoreboard", "PauseButton", "JoystickBase"})
      EXPECT_TRUE(apart(rectOf(other), hint)) << other;
    EXPECT_TRUE(apart(rectOf("Scoreboard"), rectOf("PauseButton")));
    for (const char* hud : {"Scoreboard", "PauseButton"}) {
      const PixelRect r = rectOf(hud);
      EXPECT_GE(r.x, 0) << hud;
      EXPECT_LE(r.x + r.w, static_cast<float>(w)) << hud;
      // Over the stands at the top, not over the middle of the play as the stage would put it.
      EXPECT_LE(r.y + r.h, 0.18f * static_cast<float>(h)) << hud;
    }
    rt.shutdown();
  }
}

// The first football level's hint leaves the goal mouth in sight, in a wide or a tall window.
TEST_F(MainSceneTest, TheFootballHintLeavesTheGoalInSight) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{720, 1280},
                      std::pair{390, 844}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Screen::width = w;
    Screen::height = h;
    resetClassWide();
    Time::timeScale = 1;
    open(0, 2);
    press("StartButton");
    frames(5);
    ASSERT_TRUE(shown("FootballTutorial"));
    const PixelRect hint =
        rt.scenes().find("FootballTutorial")->getComponent<UiElement>()->screenRect();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The goal's frame: both posts from foot to crossbar.
    for (const char* post : {"GoalPostLeft", "GoalPostRight"}) {
      Object* o = rt.scenes().find(post);
      ASSERT_NE(o, nullptr);
      const Vec3 mid = o->position();
      for (float dy : {-mid.y, 0.0f, mid.y}) {
        const Vec3 p = cam->worldToScreenPoint(mid + Vec3{0, dy, 0});
        EXPECT_FALSE(hint.contains(p.x, static_cast<float>(h) - p.y)) << post << " " << dy;
      }
    }
    EXPECT_LE(hint.x + hint.w, static_cast<float>(w));
    EXPECT_LE(hint.y + hint.h, static_cast<float>(h));
    rt.shutdown();
  }
}

TEST_F(MainSceneTest, TheEndSequencesCannotBePaused) {
  open(0, 2);
  // Makes level 2 the frontier after open() has written 20, so the win can be seen as a step from
  // 2 to 3.
  store.setInt("SavedQuest", 2);
  press("StartButton");
  EXPECT_TRUE(shown("FootballTutorial"));
  GameManager::Goal = true;
  frames(1);
  tap(Key::Escape);
  tap(Key::P);
  EXPECT_EQ(Ui::findButton("PauseButton"), nullptr);
  EXPECT_FALSE(shown("FootballTutorial")) << "the hint goes with the match";
  gm->pauseMenu();  // as the button would, had it stayed
  EXPECT_FALSE(shown("PausePopup"));
  play(3.1);
  EXPECT_TRUE(shown("WonPopup"));
  // The advance still came, although both pause keys and a direct call to pauseMenu() were tried
  // while the sequence ran.
  EXPECT_EQ(store.getInt("SavedQuest"), 3);
  tap(Key::Escape);  // the won popup's way back is home
  EXPECT_EQ(active(), "MainMenu");

  open(0, 5);
  press("StartButton");
  GameManager::Tries = 0;
  // One frame lets the match notice that the tries are gone and begin its lost sequence before the
  // key is tried.
  frames(1);
  tap(Key::Escape);
  EXPECT_FALSE(shown("PausePopup"));
  play(1.6);
  EXPECT_TRUE(shown("LostPopup"));
  // The loss was counted once the popup came up, so a restart by R from there no longer skips it.
  EXPECT_EQ(store.getInt("failcount"), 1);
  tap(Key::R);
  EXPECT_TRUE(shown("StartPopup"));
}

TEST_F(MainSceneTest, TheBackKeyOnTheSkipOfferSaysNo) {
  store.setInt("failcount", 1);
  open(0, 5);
  press("StartButton");
  GameManager::Tries = 0;
  play(1.6);
  ASSERT_TRUE(shown("SkipOffer"));
  frames(1);
  EXPECT_EQ(ui.focusedButton(), Ui::findButton("WatchButton"));
  press("WatchButton");  // no ads: the notice comes up over the offer
  ASSERT_TRUE(shown("VideoNotAvailable"));
  // The back key closes the topmost layer only: first the notice, then the offer, which leaves the
  // lost popup.
  tap(Key::Escape);
  EXPECT_FALSE(shown("VideoNotAvailable"));
  EXPECT_TRUE(shown("SkipOffer"));
  tap(Key::Escape);
  EXPECT_FALSE(shown("SkipOffer"));
  EXPECT_TRUE(shown("LostPopup"));
}

TEST_F(MainSceneWithAds, AQuietVideoGrantsTheLevelAtOnceBehindACard) {
  reachSkipOffer();
  OfflineAds::fill = AdFill::Quiet;
  // The rewarded ads were set up while the mode was still Fill. Their state is cleared and the
  // service initialised again, so that the request is made under Quiet.
  ads.rewarded = {};
  RewardedVideoService::initialise(adSettings().rewardedGameId);
  ASSERT_TRUE(press("WatchButton"));
  EXPECT_EQ(Ui::findButton("AdSkip"), nullptr) << "no video to sit through";
  // The limit is 10 here against 60 * 8 for a watched video, so a grant that waited for a video to
  // play would not make it in time.
  rt.runUntil([&] { return active() != "MainScene"; }, 10, kDt);
  EXPECT_EQ(active(), "InAppPurchase");
  EXPECT_EQ(store.getInt("SavedQuest"), 6);
  EXPECT_TRUE(shown("AdRewardCard"));
  EXPECT_FALSE(shown("AdOverlay"));
  // The card came along into the next scene, and it must go away by itself within 100 frames,
  // about 1.7 seconds.
  rt.runFrames(100, kDt);
  EXPECT_FALSE(shown("AdRewardCard"));
}

TEST_F(MainSceneWithAds, WatchedVideoGrantsTheLevelAndLeaves) {
  reachSkipOffer();
  ASSERT_TRUE(press("WatchButton"));
  EXPECT_NE(Ui::findButton("AdSkip"), nullptr) << "a rewarded video plays";
  EXPECT_FALSE(shown("VideoNotAvailable"));
  rt.runUntil([&] { return active() != "MainScene"; }, 60 * 8, kDt);
  EXPECT_EQ(active(), "InAppPurchase");
  // Level 5 was the frontier, so the watched video counts like a win and moves it to 6.
  EXPECT_EQ(store.getInt("SavedQuest"), 6);
  EXPECT_EQ(store.getInt("EnemySideStatus"), 1);
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(MainSceneWithAds, SkippedVideoLeavesWithoutTheLevel) {
  reachSkipOffer();
  ASSERT_TRUE(press("WatchButton"));
  ASSERT_TRUE(press("AdSkip"));
  rt.runUntil([&] { return active() != "MainScene"; }, 60 * 2, kDt);
  EXPECT_TRUE(Log::contains("Ad Skipped"));
  EXPECT_EQ(active(), "InAppPurchase");
  // Skipping still leads on to the shop, so the scene alone cannot tell the two cases apart. The
  // frontier staying at 5 shows that nothing was granted.
  EXPECT_EQ(store.getInt("SavedQuest"), 5);
}

}  // namespace
// A video played as a plain ad, after a tennis win or on a restart, rewards nothing: no card
// says so over the won popup or the restarted match's intro, however slow the frames.
TEST_F(MainSceneWithAds, AQuietPlainAdShowsNoRewardCard) {
  OfflineAds::fill = AdFill::Quiet;
  ads.rewarded = {};
  RewardedVideoService::initialise(adSettings().rewardedGameId);
  open(1, 0);
  press("StartButton");
  gm->tennis.playerScore = GameManager::MaxScoreTennis;
  Object* panel = rt.scenes().find("WonPopupPanel");
  ASSERT_NE(panel, nullptr);
  for (int f = 0; f < 40 && !panel->activeInHierarchy(); ++f) {
    rt.frame(0.2f);
    EXPECT_FALSE(shown("AdRewardCard")) << "frame " << f;
  }
  ASSERT_TRUE(panel->activeInHierarchy());
  EXPECT_TRUE(Log::contains("ad rewarded show defaultZone")) << "the win's ad was played";
  EXPECT_FALSE(shown("AdRewardCard"));
  ASSERT_TRUE(press("RestartButton"));
  EXPECT_TRUE(shown("StartPopup"));
  EXPECT_FALSE(shown("AdRewardCard"));
}

}  // namespace zd
