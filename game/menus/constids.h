#pragma once
// The game's identity constants.

namespace zd {

struct Constids {
  static constexpr const char* PACKAGE_NAME = "com.vorlenta.zandrivo";
  static constexpr const char* GAME_FULLNAME = "Zandrivo";
  static constexpr const char* MORE_APPS_URL = "market://search?q=pub: Vorlenta";
  static constexpr const char* VERSION = "0.1.0";  // the About screen and --version
};

}  // namespace zd
