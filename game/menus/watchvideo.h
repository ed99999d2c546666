#pragma once
// The skip offer's watch control in the match scene: plays a rewarded video and, once it has
// been watched to the end, counts the level as won for the progress and leaves the match. A
// failed or skipped video leaves the match without the reward. Sits on the match
// controller's object.
#include <functional>
#include <string>

#include "platform/ads/rewarded_video_service.h"
#include "platform/scene/component.h"

namespace zd {

class watchvideo : public Component {
 public:
  static constexpr const char* kPlacement = "rewardedVideo";

  std::function<void()> reward;  // counts the level as won (the match controller's nextLevel)

  // Prepares the rewarded-video and the banner and interstitial services (on the device).
  void start() override;

  void watchVideo();
  void ShowAd(const std::string& zone);
  void AdCallbackhanler(ShowResult result);
  void ifVideoWatched();
  void ifVideoNotWatched();

 private:
  static void leaveMatch();
};

}  // namespace zd
