// The player's settings: the file's parsing and writing, the panel's steps, and the pause
// when the window loses focus.
#include "game/menus/settings.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/match/game_manager.h"
#include "game/match/focus_pause.h"
#include "game/menus/settings_panel.h"
#include "platform/audio/audio.h"
#include "tests/game/menus/menus_fixture.h"
#include "tests/platform/store/temp_dir.h"

namespace zd::test {
namespace {

// Exercises the settings from text to screen: parse() and format() on plain strings, load(),
// save() and the setters on a temporary directory, then the panel and the focus pause on a
// headless runtime. parse() does not reject a text for a bad line: it returns settings that begin
// at the defaults, plus a list of warnings. The setters change the shared current() and write the
// file, so a failed write costs only the saving. That static state outlives a test, so the
// fixtures reset it in TearDown.
TEST(SettingsFileTest, ReadsEveryKeyAndSkipsWhatItCannotTrust) {
  // Mixes both line endings, spaces round the equals sign, a comment and an empty line; none of
  // these may give a warning. Switches are written as 1, yes, off and 0.
  const SettingsRead r = Settings::parse(
      "# comment\r\n"
      "\n"
      "volume = 35\r\n"
      "muted=1\n"
      "fullscreen=yes\n"
      "vsync=off\n"
      "frame_cap=144\n"
      "pause_on_focus_loss=0\n",
      "settings.ini");
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.settings.volume, 35);
  EXPECT_TRUE(r.settings.muted);
  EXPECT_TRUE(r.settings.fullscreen);
  EXPECT_FALSE(r.settings.vsync);
  EXPECT_EQ(r.settings.frameCap, 144);
  EXPECT_FALSE(r.settings.pauseOnFocusLoss);
}

TEST(SettingsFileTest, BadLinesKeepTheDefaultAndNameTheirLine) {
  struct Case {
    const char* line;
    const char* warning;
  };
  // The numbers fail in different ways: out of range, trailing letters, nothing at all, too large
  // for an int. A cap of 10 is refused here and the default kept, whereas setFrameCap() raises a
  // low cap to the minimum.
  const Case cases[] = {
      {"volume=150", "bad value for 'volume'"},
      {"volume=80abc", "bad value for 'volume'"},
      {"volume=", "bad value for 'volume'"},
      {"frame_cap=10", "bad value for 'frame_cap'"},
      {"frame_cap=-1", "bad value for 'frame_cap'"},
      {"frame_cap=99999999999999", "bad value for 'frame_cap'"},
      {"vsync=maybe", "bad value for 'vsync'"},
      {"colour=blue", "unknown setting 'colour'"},
      {"just words", "not a key=value line"},
  };
  const GameSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const SettingsRead r = Settings::parse(std::string("muted=1\n") + c.line + "\n", "s.ini");
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].rfind("s.ini:2: ", 0), 0u) << r.warnings[0];
    EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << r.warnings[0];
    EXPECT_TRUE(r.settings.muted);  // the good line still counts
    EXPECT_EQ(r.settings.volume, defaults.volume);
    EXPECT_EQ(r.settings.frameCap, defaults.frameCap);
    EXPECT_EQ(r.settings.vsync, defaults.vsync);
  }
}

TEST(SettingsFileTest, WhatIsWrittenReadsBackTheSame) {
  GameSettings s;
  s.volume = 0;
  s.muted = true;
  s.fullscreen = true;
  s.vsync = false;
  s.frameCap = 30;
  s.pauseOnFocusLoss = false;
  const SettingsRead r = Settings::parse(Settings::format(s), "x");
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.settings, s);
}

TEST(SettingsFileTest, AByteOrderMarkIsNotPartOfTheFirstKey) {
  // Left in place, the three marker bytes would become part of the key, making it an unknown
  // setting and leaving volume at its default.
  const SettingsRead r = Settings::parse("\xef\xbb\xbfvolume=35\nmuted=1\n", "s.ini");
  // front() is not called on an empty list: gtest evaluates the streamed message only when the
  // check fails.
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
  EXPECT_EQ(r.settings.volume, 35);
  EXPECT_TRUE(r.settings.muted);
}

TEST(SettingsFileTest, AFileOfBadLinesGivesAFewWarningsAndACount) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "x\n";
  text += "volume=10\n";
  const SettingsRead r = Settings::parse(text, "s.ini");
  ASSERT_EQ(r.warnings.size(), Settings::kMaxWarnings + 1);
  EXPECT_EQ(r.warnings[Settings::kMaxWarnings - 1].rfind("s.ini:20: ", 0), 0u);
  EXPECT_EQ(r.warnings.back(), "s.ini: " + std::to_string(5000 - Settings::kMaxWarnings) +
                                   " more bad lines skipped");
  EXPECT_EQ(r.settings.volume, 10);  // a good line after them still counts
}

TEST(SettingsFileTest, AnUnknownKeyIsShownWithoutItsControlBytes) {
  // 0x9b is CSI on an 8-bit terminal; c2 9b is the same control written as UTF-8.
  const SettingsRead r = Settings::parse("a\x9b\x1b[2J\xc2\x9b\xc3\xa9=1\n", "s.ini");
  ASSERT_EQ(r.warnings.size(), 1u);
  // The control bytes come out as readable escapes, the backslash doubled here because it is
  // literal text. The last two bytes are an ordinary accented letter in UTF-8 and pass through
  // unchanged.
  EXPECT_NE(r.warnings[0].find("'a\\x9b\\x1b[2J\\xc2\\x9b\xc3\xa9'"), std::string::npos)
      << r.warnings[0];
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { Settings::resetForTests(); }
  TempDir dir;
};

TEST_F(SettingsStoreTest, AMissingFileGivesTheDefaultsAndAChangeIsKept) {
  // The test makes neither of these directory levels, so the first setter must create them before
  // it can write.
  const std::string config = (dir.path() / "config" / "zandrivo").string();
  EXPECT_EQ(Settings::load(config), GameSettings{});
  Settings::setVolume(40);
  Settings::setPauseOnFocusLoss(false);
  ASSERT_TRUE(std::filesystem::exists(Settings::path()));
  // Memory is wiped so that the values read back can come only from the file, which the setters
  // wrote without a call to save().
  Settings::current() = GameSettings{};
  const GameSettings& back = Settings::load(config);
  EXPECT_EQ(back.volume, 40);
  EXPECT_FALSE(back.pauseOnFocusLoss);
  EXPECT_FALSE(std::filesystem::exists(Settings::path() + ".tmp"));
}

TEST_F(SettingsStoreTest, AnUnwritablePlaceIsReportedAndTheGameGoesOn) {
  const std::filesystem::path blocker = dir.path() / "blocker";
  // A regular file cannot hold a directory, so creating the path below it fails whatever rights
  // the user has. The unnamed stream closes at the end of the statement, before load() runs.
  std::ofstream(blocker) << "a file where the directory should be";
  Settings::load((blocker / "zandrivo").string());
  EXPECT_FALSE(Settings::save());
  Settings::setMuted(true);  // still applies in memory
  EXPECT_TRUE(Settings::current().muted);
  EXPECT_TRUE(Audio::muted());
  // This fixture's TearDown() resets the settings but does not apply them, so Audio is unmuted by
  // hand.
  Audio::setMuted(false);
}

TEST_F(SettingsStoreTest, SomethingElseInThePlaceOfTheFileIsLeftAloneAndDefaultsPlay) {
  const std::filesystem::path fifoDir = dir.path() / "fifo", dirDir = dir.path() / "dir";
  std::filesystem::create_directories(fifoDir);
  std::filesystem::create_directories(dirDir / Settings::kFileName);
  // A plain open of a FIFO for reading waits for a writer, and none ever comes here, so load() has
  // to tell what kind of file it is before reading.
  ASSERT_EQ(::mkfifo((fifoDir / Settings::kFileName).c_str(), 0600), 0);
  for (const auto& config : {fifoDir, dirDir}) {
    SCOPED_TRACE(config.string());
    testing::internal::CaptureStderr();
    EXPECT_EQ(Settings::load(config.string()), GameSettings{});  // a FIFO must not block here
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "zandrivo: " + (config / Settings::kFileName).string() +
                       " is not a regular file; playing with the default settings\n");
    Settings::setVolume(40);  // applies, but is not written over it
    EXPECT_EQ(Settings::current().volume, 40);
  }
  // Renaming a temporary file into place would silently replace the FIFO, so its type is checked
  // after the setter has run.
  EXPECT_TRUE(std::filesystem::is_fifo(fifoDir / Settings::kFileName));
  EXPECT_TRUE(std::filesystem::is_directory(dirDir / Settings::kFileName));
  EXPECT_FALSE(std::filesystem::exists(fifoDir / "settings.ini.tmp"));
}

TEST_F(SettingsStoreTest, TheFrameCapWaitsOutTheRestOfTheFrame) {
  Settings::load("");
  EXPECT_EQ(Settings::minFrameSeconds(), 0);
  Settings::setFrameCap(60);
  EXPECT_DOUBLE_EQ(Settings::minFrameSeconds(), 1.0 / 60);
  // A positive cap below the minimum is raised to kMinCap, while the 0 that follows is kept as it
  // is.
  Settings::setFrameCap(5);  // below the lowest cap
  EXPECT_EQ(Settings::current().frameCap, GameSettings::kMinCap);
  Settings::setFrameCap(0);
  EXPECT_EQ(Settings::current().frameCap, 0);
}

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
    });
    rt.scenes().loadScene("Menu");
    frames(1);
  }
  // The order matters: the runtime goes first, then the settings are reset, and applyAudio()
  // passes the reset values to Audio. Applied before the reset, it would hand this test's volume
  // and mute to the next one.
  void TearDown() override {
    MenusFixture::TearDown();
    Settings::resetForTests();
    Settings::applyAudio();
  }
  UiLayer* panelLayer = nullptr;
  SettingsPanel* sp = nullptr;
};

TEST_F(SettingsPanelTest, StepsStayInRangeAndTheLabelsFollow) {
  EXPECT_FALSE(shown(panelLayer));
  sp->open();
  EXPECT_TRUE(shown(panelLayer));
  for (int i = 0; i < 15; ++i) sp->volumeUp();
  EXPECT_EQ(Settings::current().volume, 100);
  EXPECT_EQ(sp->volumeText->text, "100%");
  for (int i = 0; i < 15; ++i) sp->volumeDown();
  EXPECT_EQ(Settings::current().volume, 0);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 0);

  std::vector<std::string> caps;
  for (int i = 0; i < 7; ++i) {
    sp->nextFrameCap();
    caps.push_back(sp->frameCapButton->label);
  }
  EXPECT_EQ(caps, (std::vector<std::string>{"30 FPS", "60 FPS", "120 FPS", "144 FPS", "240 FPS",
                                            "NONE", "30 FPS"}));
  sp->toggleMute();
  EXPECT_EQ(sp->muteButton->label, "MUTED");
  EXPECT_TRUE(Audio::muted());
}

TEST_F(SettingsPanelTest, TheBackKeyClosesThePanelAndGoesNoFurther) {
  sp->open();
  input.holdKey(Key::Escape, true);
  frames(1);
  EXPECT_FALSE(shown(panelLayer));
  EXPECT_FALSE(Input::getKeyDown(Key::Escape));  // taken, not passed on
}

// A match in play is arranged as hidden popups and an unset timer. The scene creates the popups;
// the manager's list holds plain pointers to them.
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
  void TearDown() override {
    MenusFixture::TearDown();
    Settings::resetForTests();
  }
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
  // One hindrance at a time: the start popup is hidden again before timer is set, so each refusal
  // has a single cause.
  gm->popups[GameManager::kStartPopup]->setActive(false);
  gm->timer = true;  // the won sequence runs
  FocusPause::focusLost();
  EXPECT_FALSE(paused());
}

}  // namespace
}  // namespace zd::test
