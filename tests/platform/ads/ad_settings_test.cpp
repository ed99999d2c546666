// ads.ini: defaults, overrides, and lines that must be skipped without leaking their content.
#include "platform/ads/ad_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace zd {
namespace {

// Gives ini text to the parser, from memory and from files in a temporary directory, and compares
// the settings and warnings that come back. Parsing starts from the defaults and a line replaces a
// value only if it passes its checks, so tests build the expected result by changing a copy of the
// defaults. kCustom is a full set of other values, and customIni writes it out as text for the
// tests that read it back.
const AdSettings kCustom{
    "Abcdefghij-klmnopqrst-uvwxyzABCD-EFGHIJKLMN-OPQRSTUVWX-YZ01234567-89abcdefgh-ijklmnopq",
    "7654321",
    "custom-app-1111111111111111~2222222222",
    "custom-unit-111111111111111/2222222222",
    "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d",
    "123456789012345_543210987654321"};

std::string customIni() {
  // The text mixes what a hand-edited file may contain: a comment, a blank line, spaces and a tab
  // around the values, and one CRLF ending. It has eight lines, which the line number in the file
  // test below depends on.
  return "# offline ads\n"
         "\n"
         "banner_interstitial_key = " +
         kCustom.bannerInterstitialKey +
         "\r\n"
         "  rewarded_game_id=" +
         kCustom.rewardedGameId +
         "\n"
         "request_banner_app_id=" +
         kCustom.requestBannerAppId +
         "\n"
         "request_banner_unit_id=\t" +
         kCustom.requestBannerUnitId +
         "\n"
         "request_banner_test_device=" +
         kCustom.requestBannerTestDevice +
         "\n"
         "scene_interstitial_placement=" +
         kCustom.sceneInterstitialPlacement;  // no final newline
}

TEST(AdSettings, DefaultsHaveTheFormsTheServicesExpect) {
  // The defaults must pass the same checks as file values, or an ads.ini holding them would
  // be refused.
  AdSettings d = AdSettings::defaults();
  std::string ini = "banner_interstitial_key=" + d.bannerInterstitialKey + "\n" +
                    "rewarded_game_id=" + d.rewardedGameId + "\n" +
                    "request_banner_app_id=" + d.requestBannerAppId + "\n" +
                    "request_banner_unit_id=" + d.requestBannerUnitId + "\n" +
                    "request_banner_test_device=" + d.requestBannerTestDevice + "\n" +
                    "scene_interstitial_placement=" + d.sceneInterstitialPlacement + "\n";
  AdSettingsRead r = parseAdSettings(ini, "ads.ini");
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
  EXPECT_EQ(r.settings, d);
  // If the two sets were equal, the override test would pass without anything being overridden.
  EXPECT_NE(d, kCustom);
}

TEST(AdSettings, FileValuesOverrideTheDefaults) {
  AdSettingsRead r = parseAdSettings(customIni(), "ads.ini");
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
  EXPECT_EQ(r.settings, kCustom);
}

TEST(AdSettings, LaterLinesWinAndUnsetKeysKeepTheirDefaults) {
  AdSettingsRead r =
      parseAdSettings("rewarded_game_id=1111111\nrewarded_game_id=2222222\n", "ads.ini");
  AdSettings want = AdSettings::defaults();
  want.rewardedGameId = "2222222";
  EXPECT_EQ(r.settings, want);
}

struct BadLine {
  std::string line;
  const char* why;
};

TEST(AdSettings, BadLinesAreSkippedWithOneWarningNamingFileAndLine) {
  // Many cases miss by a single step: a game id of six or eight digits, a key in capitals, a
  // comment after the value, which is read as part of it. The NUL case passes its length, 25,
  // because a plain C string would end at the NUL: 17 characters up to the equals sign, 3 digits,
  // the NUL and 4 digits. Its literal is split so that the 4 and 3 are not taken into the octal
  // escape.
  const BadLine cases[] = {
      {"just some words", "not a key=value"},
      {"colour=9B30FF", "unknown key"},
      {"=7654321", "unknown key"},
      {"Rewarded_Game_Id=7654321", "unknown key"},
      {"rewarded_game_id=765432", "wrong form"},
      {"rewarded_game_id=76543210", "wrong form"},
      {"rewarded_game_id=76543x1", "wrong form"},
      {"rewarded_game_id=", "wrong form"},
      {"rewarded_game_id=7654321 # the live one", "wrong form"},
      {"banner_interstitial_key=" + kCustom.bannerInterstitialKey.substr(1), "wrong form"},
      {"banner_interstitial_key=" + kCustom.bannerInterstitialKey.substr(1) + "_", "wrong form"},
      {"request_banner_app_id=" + kCustom.requestBannerAppId + "0", "wrong form"},
      {"request_banner_test_device=a1b2c3d4e-5f6-4a7b-8c9d-0e1f2a3b4c5d", "wrong form"},
      {"request_banner_test_device=g1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d", "wrong form"},
      {"scene_interstitial_placement=1234567890123456_43210987654321", "wrong form"},
      {"scene_interstitial_placement=123456789012345-543210987654321", "wrong form"},
      {"rewarded_game_id=" + std::string(600, '7'), "too long"},
      {std::string("rewarded_game_id=765\0"
                   "4321",
                   25),
       "control characters"},
      {"rewarded_game_id=7654\x1b[2J321", "control characters"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    AdSettingsRead r = parseAdSettings(
        "# first\n" + c.line + "\nrequest_banner_unit_id=" + kCustom.requestBannerUnitId + "\n",
        "/cfg/ads.ini");
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].rfind("/cfg/ads.ini:2: ", 0), 0u) << r.warnings[0];
    EXPECT_NE(r.warnings[0].find(c.why), std::string::npos) << r.warnings[0];
    // The bad line changes nothing; the good line after it still counts.
    AdSettings want = AdSettings::defaults();
    want.requestBannerUnitId = kCustom.requestBannerUnitId;
    EXPECT_EQ(r.settings, want);
    // Nothing of the line is quoted back: it may hold an identifier in the wrong place.
    auto eq = c.line.find('=');
    std::string value = eq == std::string::npos ? c.line : c.line.substr(eq + 1);
    // Short values are left out: the empty one would be found in any string, and a few characters
    // could turn up in the message by chance.
    if (value.size() >= 4) {
      EXPECT_EQ(r.warnings[0].find(value), std::string::npos);
    }
  }
}

TEST(AdSettings, BinaryJunkGivesTheDefaultsAndABoundedNumberOfWarnings) {
  // The generator and its seed are fixed, so the bytes are the same in each run. About one in 256
  // is a newline, which makes some 78 line breaks in 20000 bytes.
  std::mt19937 gen(7);
  std::string junk(20000, '\0');
  for (char& c : junk) c = static_cast<char>(gen() & 0xff);
  AdSettingsRead r = parseAdSettings(junk, "ads.ini");
  EXPECT_EQ(r.settings, AdSettings::defaults());
  // Some 80 bad lines: twenty are named, then one line says there are more.
  ASSERT_EQ(r.warnings.size(), 21u);
  EXPECT_EQ(r.warnings.back(), "ads.ini: further problems not listed");
}

TEST(AdSettings, TextPastTheSizeLimitIsIgnored) {
  std::string text = "rewarded_game_id=1111111\n";
  while (text.size() < 70 * 1024) text += "# padding padding padding padding padding padding\n";
  // This valid line stands after more than 70 KB of comments, so only the size limit can keep it
  // from counting.
  text += "request_banner_unit_id=" + kCustom.requestBannerUnitId + "\n";
  AdSettingsRead r = parseAdSettings(text, "ads.ini");
  EXPECT_EQ(r.settings.rewardedGameId, "1111111");
  EXPECT_EQ(r.settings.requestBannerUnitId, AdSettings::defaults().requestBannerUnitId);
  ASSERT_FALSE(r.warnings.empty());
  EXPECT_NE(r.warnings[0].find("the rest is ignored"), std::string::npos);
}

class AdSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zd_ads_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run may have left. The test's name is in the path, so the tests here
    // do not share a directory.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(AdSettingsFile, AMissingFileMeansTheDefaults) {
  AdSettingsRead r = readAdSettings(dir / "ads.ini");
  EXPECT_EQ(r.settings, AdSettings::defaults());
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(loadAdSettings(dir), AdSettings::defaults());
  EXPECT_EQ(loadAdSettings(""), AdSettings::defaults());
}

TEST_F(AdSettingsFile, ReadsTheFileInTheConfigDirectory) {
  std::ofstream(dir / "ads.ini", std::ios::binary) << customIni() << "\nnonsense\n";
  AdSettingsRead r = readAdSettings(dir / "ads.ini");
  EXPECT_EQ(r.settings, kCustom);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].rfind((dir / "ads.ini").string() + ":9: ", 0), 0u) << r.warnings[0];
  EXPECT_EQ(loadAdSettings(dir), kCustom);
}

TEST_F(AdSettingsFile, AnUnreadableFileIsReportedOnceAndGivesTheDefaults) {
  std::filesystem::create_directories(dir / "ads.ini");  // a directory where the file should be
  AdSettingsRead r = readAdSettings(dir / "ads.ini");
  EXPECT_EQ(r.settings, AdSettings::defaults());
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace zd
