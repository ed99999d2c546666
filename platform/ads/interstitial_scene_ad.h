#pragma once
// The interstitial scene component of the ad package: when its scene starts it loads one
// interstitial (placement from the ad settings) and shows it once on request if it loaded.
// Log lines: "ad sceneinterstitial <request>".
#include "platform/scene/component.h"

namespace zd {

class InterstitialSceneAd : public Component {
 public:
  void start() override;

  bool isLoaded() const { return loaded_; }
  void showInterstitial();

 private:
  bool loaded_ = false;
};

}  // namespace zd
