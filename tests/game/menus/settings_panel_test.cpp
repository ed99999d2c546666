// The settings panel's steps and back key, and the pause when the window loses focus.
#include "game/menus/settings_panel.h"

#include <string>
#include <vector>

#include "game/match/focus_pause.h"
#include "game/match/game_manager.h"
#include "platform/ads/offline_ads.h"
#include "platform/audio/audio.h"
#include "platform/settings/settings.h"
#include "tests/game/menus/menus_fixture.h"

namespace zd::test {
namespace {

// Works the settings panel and the focus-loss pause through their public methods and checks that
// the label, the stored setting and the live audio or ad state agree. A panel call changes the
// shared Settings, passes the value on to Audio or OfflineAds and updates its label, so the tests
// read the results at these ends. Settings and GameManager keep static state that outlives a
// scene, which is why the fixtures reset or reload it in SetUp, before the scene is built. The
// focus tests arrange a match by hand and call FocusPause::focusLost() in place of a window event.
class SettingsPanelTest : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    Settings::load("");
    rt.scenes().registerScene("Menu", [this](Scene& s) {
      Object& o = s.createObject("Panel");
      panelLayer = o.addComponent<UiLayer>();
      sp = o.addComponent<SettingsPanel>();
      sp->panel = panelLayer;
      sp->volumeText = s.createObject("Volume", &o).addComponent<UiText>();
      sp->frameCapButton = s.createObject("Cap", &o).addComponent<UiButton>();
      sp->muteButton = s.createObject("Mute", &o).addComponent<UiButton>();
      sp->adsButton = s.createObject("Ads", &o).addComponent<UiButton>();
    });
    rt.scenes().loadScene("Menu");
    frames(1);
  }
  void TearDown() override {
    MenusFixture::TearDown();
    Settings::applyAudio();
  }
  UiLayer* panelLayer = nullptr;
  SettingsPanel* sp = nullptr;
};

TEST_F(SettingsPanelTest, StepsStayInRangeAndTheLabelsFollow) {
  EXPECT_FALSE(shown(panelLayer));
  sp->open();
  EXPECT_TRUE(shown(panelLayer));
  // More presses than the range needs: going from 100 to 0 in fifteen takes steps of about 7 or
  // more, and those left over must not pass the ends.
  for (int i = 0; i < 15; ++i) sp->volumeUp();
  EXPECT_EQ(Settings::current().volume, 100);
  EXPECT_EQ(sp->volumeText->text, "100%");
  for (int i = 0; i < 15; ++i) sp->volumeDown();
  EXPECT_EQ(Settings::current().volume, 0);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 0);

  std::vector<std::string> caps;
  // There are six choices, so the seventh press shows the step from NONE round to 30 FPS.
  for (int i = 0; i < 7; ++i) {
    sp->nextFrameCap();
    caps.push_back(sp->frameCapButton->label);
  }
  EXPECT_EQ(caps, (std::vector<std::string>{"30 FPS", "60 FPS", "120 FPS", "144 FPS", "240 FPS",
                                            "NONE", "30 FPS"}));
  // A headless run has no sound device: the panel says so rather than "SOUND ON".
  EXPECT_EQ(sp->muteButton->label, "NO DEVICE FOUND");
  sp->toggleMute();
  EXPECT_TRUE(Audio::muted());
  // The labels for a device that is present cannot be reached in a headless run, so they are asked
  // of the static function: first argument device, second muted.
  EXPECT_EQ(SettingsPanel::soundLabel(true, true), "MUTED");
  EXPECT_EQ(SettingsPanel::soundLabel(true, false), "SOUND ON");
}

// Member pointers let one body serve the three levels. heard is a plain function pointer because
// the Audio getters are static.
TEST_F(SettingsPanelTest, EachVolumeStepsAndSlidesItsOwnLevelOnly) {
  struct Case {
    const char* name;
    void (SettingsPanel::*down)();
    void (SettingsPanel::*up)();
    void (SettingsPanel::*slide)(float, bool);
    int GameSettings::*field;
    float (*heard)();
  };
  const Case cases[] = {
      {"volume", &SettingsPanel::volumeDown, &SettingsPanel::volumeUp,
       &SettingsPanel::slideVolume, &GameSettings::volume, &Audio::masterVolume},
      {"music", &SettingsPanel::musicDown, &SettingsPanel::musicUp, &SettingsPanel::slideMusic,
       &GameSettings::musicVolume, &Audio::musicVolume},
      {"effects", &SettingsPanel::effectsDown, &SettingsPanel::effectsUp,
       &SettingsPanel::slideEffects, &GameSettings::effectsVolume, &Audio::effectsVolume},
  };
  sp->open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, not a reference, since current() is changed below and this has to keep the old
    // values.
    const GameSettings before = Settings::current();
    for (int i = 0; i < 15; ++i) (sp->*c.up)();
    EXPECT_EQ(Settings::current().*c.field, 100);
    for (int i = 0; i < 15; ++i) (sp->*c.down)();
    EXPECT_EQ(Settings::current().*c.field, 0);
    (sp->*c.slide)(0.372f, false);
    // 0.372 is 37.2 percent and is stored as 37, and Audio gets that stored level, 0.37. The slide
    // to 1.4 further down is held at 100.
    EXPECT_EQ(Settings::current().*c.field, 37);
    EXPECT_FLOAT_EQ(c.heard(), 0.37f) << "heard while dragging";
    (sp->*c.slide)(1.4f, true);
    EXPECT_EQ(Settings::current().*c.field, 100);
    // The other two stay where they were.
    GameSettings others = Settings::current();
    // With the tested field put back, comparing the whole struct shows whether another setting
    // moved.
    others.*c.field = before.*c.field;
    EXPECT_EQ(others, before);
    // Writing to current() changes only the struct, so applyAudio() has to carry the old levels
    // over to Audio before the next case.
    Settings::current() = before;
    Settings::applyAudio();
  }
}

TEST_F(SettingsPanelTest, TheAdsChoiceStepsRoundAndSetsTheProviderAtOnce) {
  sp->open();
  EXPECT_EQ(sp->adsButton->label, "QUIET");
  std::vector<AdFill> seen;
  for (int i = 0; i < 4; ++i) {
    sp->nextAds();
    seen.push_back(OfflineAds::fill);
    EXPECT_EQ(Settings::current().ads, OfflineAds::fill);
    EXPECT_EQ(sp->adsButton->label, SettingsPanel::adsLabel(OfflineAds::fill));
  }
  EXPECT_EQ(seen,
            (std::vector<AdFill>{AdFill::Fill, AdFill::NoFill, AdFill::Random, AdFill::Quiet}));
}

TEST_F(SettingsPanelTest, TheBackKeyClosesThePanelAndGoesNoFurther) {
  sp->open();
  input.holdKey(Key::Escape, true);
  frames(1);
  EXPECT_FALSE(shown(panelLayer));
  EXPECT_FALSE(Input::getKeyDown(Key::Escape));  // taken, not passed on
}

// Stands for a match in play: no popup is shown and the manager's timer is unset. The manager is
// disabled and serves here as the holder of the popups and the flag that decide whether a pause is
// allowed.
class FocusPauseTest : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    GameManager::resetStatics();
    Settings::resetForTests();
    rt.scenes().registerScene("MainScene", [this](Scene& s) {
      Object& o = s.createObject("GameManager");
      gm = o.addComponent<GameManager>();
      gm->setEnabled(false);
      for (int i = 0; i < 6; ++i) {
        Object& p = s.createObject("Popup" + std::to_string(i));
        p.setActive(false);
        gm->popups.push_back(&p);
      }
    });
    rt.scenes().loadScene("MainScene");
    frames(1);
  }
  void TearDown() override { MenusFixture::TearDown(); }
  bool paused() const { return gm->popups[GameManager::kPausePopup]->activeSelf(); }
  GameManager* gm = nullptr;
};

TEST_F(FocusPauseTest, APlayedMatchPausesWhenTheWindowLosesFocus) {
  FocusPause::focusLost();
  EXPECT_TRUE(paused());
  EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(FocusPauseTest, NothingPausesWhenSwitchedOffOrWhenNothingIsBeingPlayed) {
  Settings::current().pauseOnFocusLoss = false;
  FocusPause::focusLost();
  EXPECT_FALSE(paused());

  Settings::current().pauseOnFocusLoss = true;
  gm->popups[GameManager::kStartPopup]->setActive(true);  // not started yet
  FocusPause::focusLost();
  EXPECT_FALSE(paused());
  // Taken away again, so that timer is the one reason left to refuse the pause.
  gm->popups[GameManager::kStartPopup]->setActive(false);
  gm->timer = true;  // the won sequence runs
  FocusPause::focusLost();
  EXPECT_FALSE(paused());
}

}  // namespace
}  // namespace zd::test
