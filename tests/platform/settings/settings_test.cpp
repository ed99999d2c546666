// The player's settings file: its parsing and writing, a missing or foreign file, and the
// frame cap.
#include "platform/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/audio.h"
#include "tests/platform/store/temp_dir.h"

namespace zd::test {
namespace {

TEST(SettingsFileTest, ReadsEveryKeyAndSkipsWhatItCannotTrust) {
  // Mixes CRLF and LF line ends, a comment, an empty line, spaces around the equals sign, both
  // ends of the volume range and several spellings of on and off. None of it may cause a warning.
  const SettingsRead r = Settings::parse(
      "# comment\r\n"
      "\n"
      "volume = 35\r\n"
      "music_volume=0\n"
      "effects_volume = 100\n"
      "muted=1\n"
      "fullscreen=yes\n"
      "vsync=off\n"
      "frame_cap=144\n"
      "pause_on_focus_loss=0\n"
      "ads=random\n",
      "settings.ini");
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.settings.volume, 35);
  EXPECT_EQ(r.settings.musicVolume, 0);
  EXPECT_EQ(r.settings.effectsVolume, 100);
  EXPECT_TRUE(r.settings.muted);
  EXPECT_TRUE(r.settings.fullscreen);
  EXPECT_FALSE(r.settings.vsync);
  EXPECT_EQ(r.settings.frameCap, 144);
  EXPECT_FALSE(r.settings.pauseOnFocusLoss);
  EXPECT_EQ(r.settings.ads, AdFill::Random);
}

TEST(SettingsFileTest, BadLinesKeepTheDefaultAndNameTheirLine) {
  struct Case {
    const char* line;
    const char* warning;
  };
  // A number must fill the whole value, so 80abc and 1e2 fail instead of being read as 80 and 1.
  // Values out of range are refused and not clamped, unlike in the setters, and the 14-digit cap
  // must not wrap round into a valid number.
  const Case cases[] = {
      {"volume=150", "bad value for 'volume'"},
      {"volume=80abc", "bad value for 'volume'"},
      {"volume=", "bad value for 'volume'"},
      {"music_volume=101", "bad value for 'music_volume'"},
      {"music_volume=-5", "bad value for 'music_volume'"},
      {"effects_volume=1e2", "bad value for 'effects_volume'"},
      {"frame_cap=10", "bad value for 'frame_cap'"},
      {"frame_cap=-1", "bad value for 'frame_cap'"},
      {"frame_cap=99999999999999", "bad value for 'frame_cap'"},
      {"vsync=maybe", "bad value for 'vsync'"},
      {"ads=loud", "bad value for 'ads'"},
      {"colour=blue", "unknown setting 'colour'"},
      {"just words", "not a key=value line"},
  };
  const GameSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const SettingsRead r = Settings::parse(std::string("muted=1\n") + c.line + "\n", "s.ini");
    ASSERT_EQ(r.warnings.size(), 1u);
    // rfind with position 0 matches only at the start, which makes it a prefix test.
    EXPECT_EQ(r.warnings[0].rfind("s.ini:2: ", 0), 0u) << r.warnings[0];
    EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << r.warnings[0];
    EXPECT_TRUE(r.settings.muted);  // the good line still counts
    EXPECT_EQ(r.settings.volume, defaults.volume);
    EXPECT_EQ(r.settings.musicVolume, defaults.musicVolume);
    EXPECT_EQ(r.settings.effectsVolume, defaults.effectsVolume);
    EXPECT_EQ(r.settings.frameCap, defaults.frameCap);
    EXPECT_EQ(r.settings.vsync, defaults.vsync);
    EXPECT_EQ(r.settings.ads, AdFill::Quiet);
  }
}

TEST(SettingsFileTest, WhatIsWrittenReadsBackTheSame) {
  // A field can show that format dropped it only if its value here differs from the default, so
  // give a new setting a non-default value.
  GameSettings s;
  s.volume = 0;
  s.musicVolume = 35;
  s.effectsVolume = 7;
  s.muted = true;
  s.fullscreen = true;
  s.vsync = false;
  s.frameCap = 30;
  s.pauseOnFocusLoss = false;
  s.ads = AdFill::NoFill;
  const SettingsRead r = Settings::parse(Settings::format(s), "x");
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.settings, s);
}

TEST(SettingsFileTest, AByteOrderMarkIsNotPartOfTheFirstKey) {
  // The escape \xbf ends at the v, which is no hex digit. A first key starting with a letter from
  // a to f would be swallowed by the escape.
  const SettingsRead r = Settings::parse("\xef\xbb\xbfvolume=35\nmuted=1\n", "s.ini");
  // The streamed front() is evaluated only when the check fails, so it does not touch an empty
  // vector.
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
  EXPECT_EQ(r.settings.volume, 35);
  EXPECT_TRUE(r.settings.muted);
}

TEST(SettingsFileTest, AFileOfBadLinesGivesAFewWarningsAndACount) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "x\n";
  text += "volume=10\n";
  const SettingsRead r = Settings::parse(text, "s.ini");
  // The limit, plus one closing line that counts the rest.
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
  // The control bytes are expected spelled out, four characters for each byte, including both
  // bytes of c2 9b. The bytes c3 a9 are a printable letter in UTF-8 and pass unchanged.
  EXPECT_NE(r.warnings[0].find("'a\\x9b\\x1b[2J\\xc2\\x9b\xc3\xa9'"), std::string::npos)
      << r.warnings[0];
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Settings keeps static state, so without the reset one test's values and path would reach the
  // next.
  void TearDown() override { Settings::resetForTests(); }
  TempDir dir;
};

TEST_F(SettingsStoreTest, AMissingFileGivesTheDefaultsAndAChangeIsKept) {
  const std::string config = (dir.path() / "config" / "zandrivo").string();
  EXPECT_EQ(Settings::load(config), GameSettings{});
  Settings::setVolume(40);
  // The setters clamp to 0..100: 150 becomes 100 and -3 becomes 0.
  Settings::setMusicVolume(150);
  Settings::setEffectsVolume(-3);
  Settings::setPauseOnFocusLoss(false);
  // Nothing called save() so far; the setters wrote the file and made its missing directories.
  ASSERT_TRUE(std::filesystem::exists(Settings::path()));
  // Wipes the values in memory, so what the next load returns must come from the file.
  Settings::current() = GameSettings{};
  const GameSettings& back = Settings::load(config);
  EXPECT_EQ(back.volume, 40);
  EXPECT_EQ(back.musicVolume, 100);
  EXPECT_EQ(back.effectsVolume, 0);
  EXPECT_FALSE(back.pauseOnFocusLoss);
  EXPECT_FALSE(std::filesystem::exists(Settings::path() + ".tmp"));
}

TEST_F(SettingsStoreTest, AnUnwritablePlaceIsReportedAndTheGameGoesOn) {
  const std::filesystem::path blocker = dir.path() / "blocker";
  // The temporary stream is closed at the end of the statement. A path below a regular file cannot
  // be created, not even by root.
  std::ofstream(blocker) << "a file where the directory should be";
  Settings::load((blocker / "zandrivo").string());
  EXPECT_FALSE(Settings::save());
  Settings::setMuted(true);  // still applies in memory
  EXPECT_TRUE(Settings::current().muted);
  EXPECT_TRUE(Audio::muted());
  // The mute also reached Audio, which has state of its own, so it is put back for later tests.
  Audio::setMuted(false);
}

TEST_F(SettingsStoreTest, SomethingElseInThePlaceOfTheFileIsLeftAloneAndDefaultsPlay) {
  const std::filesystem::path fifoDir = dir.path() / "fifo", dirDir = dir.path() / "dir";
  std::filesystem::create_directories(fifoDir);
  // Creates a directory that bears the settings file's own name.
  std::filesystem::create_directories(dirDir / Settings::kFileName);
  ASSERT_EQ(::mkfifo((fifoDir / Settings::kFileName).c_str(), 0600), 0);
  for (const auto& config : {fifoDir, dirDir}) {
    SCOPED_TRACE(config.string());
    testing::internal::CaptureStderr();
    // In the second round this also shows that the volume of 40 set in the first is replaced by
    // the defaults.
    EXPECT_EQ(Settings::load(config.string()), GameSettings{});  // a FIFO must not block here
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "zandrivo: " + (config / Settings::kFileName).string() +
                       " is not a regular file; playing with the default settings\n");
    Settings::setVolume(40);  // applies, but is not written over it
    EXPECT_EQ(Settings::current().volume, 40);
  }
  // A rename over a FIFO would succeed and replace it, so its survival shows that no save took
  // place.
  EXPECT_TRUE(std::filesystem::is_fifo(fifoDir / Settings::kFileName));
  EXPECT_TRUE(std::filesystem::is_directory(dirDir / Settings::kFileName));
  EXPECT_FALSE(std::filesystem::exists(fifoDir / "settings.ini.tmp"));
}

TEST_F(SettingsStoreTest, TheFrameCapWaitsOutTheRestOfTheFrame) {
  Settings::load("");
  EXPECT_EQ(Settings::minFrameSeconds(), 0);
  Settings::setFrameCap(60);
  EXPECT_DOUBLE_EQ(Settings::minFrameSeconds(), 1.0 / 60);
  Settings::setFrameCap(5);  // below the lowest cap
  // A cap above zero but too low is raised to the minimum. Zero is exempt from that and stays
  // zero, which gives a minimum frame time of 0.
  EXPECT_EQ(Settings::current().frameCap, GameSettings::kMinCap);
  Settings::setFrameCap(0);
  EXPECT_EQ(Settings::current().frameCap, 0);
}

}  // namespace
}  // namespace zd::test
