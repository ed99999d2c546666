#pragma once
// The operator's identifiers at the six ad services. They come from ads.ini in the config
// directory, fall back to test values, and are never written to the log or shown.
//
// ads.ini: `key=value` lines, `#` starts a comment line. Keys:
//   banner_interstitial_key       86 letters, digits or hyphens
//   rewarded_game_id              7 decimal digits
//   request_banner_app_id         38 letters, digits or - _ ~ /
//   request_banner_unit_id        38 letters, digits or - _ ~ /
//   request_banner_test_device    hex digits 8-4-4-4-12 joined by hyphens
//   scene_interstitial_placement  15 digits, '_', 15 digits
// Unknown keys, values of the wrong form and malformed lines are skipped with one warning
// naming the file and line (never the value).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

struct AdSettings {
  std::string bannerInterstitialKey;
  std::string rewardedGameId;
  std::string requestBannerAppId;
  std::string requestBannerUnitId;
  std::string requestBannerTestDevice;
  std::string sceneInterstitialPlacement;

  static AdSettings defaults();  // test values
  bool operator==(const AdSettings&) const = default;
};

// The identifiers in use. The app replaces them with loadAdSettings() at start.
AdSettings& adSettings();

struct AdSettingsRead {
  AdSettings settings;
  std::vector<std::string> warnings;  // "<file>:<line>: ..." lines
};

// Parses the text of an ads.ini; `fileName` only names the file in warnings.
AdSettingsRead parseAdSettings(std::string_view text, const std::string& fileName);
// Reads `file`; a missing file gives the defaults without a warning.
AdSettingsRead readAdSettings(const std::filesystem::path& file);
// Reads <configDir>/ads.ini and prints its warnings to stderr; an empty dir gives the defaults.
AdSettings loadAdSettings(const std::filesystem::path& configDir);

}  // namespace zd
