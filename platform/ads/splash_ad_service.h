#pragma once
// The splash ad service: a full-window ad, either the splash of its default configuration or
// its default ad in a display mode. Needs no set-up. Log lines: "ad splash <request>".

namespace zd {

enum class SplashMode { Manual, Automatic };

class SplashAdService {
 public:
  static void showSplash();
  static void showDefaultAd(SplashMode mode);
};

}  // namespace zd
