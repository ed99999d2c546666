#pragma once
// A rewarded video offered by a menu: prepares the rewarded-video service when its scene starts
// and, on request, plays a video and reports whether it was watched to the end.
#include <functional>

#include "platform/ads/rewarded_video_service.h"
#include "platform/scene/component.h"

namespace zd {

class VideoOffer : public Component {
 public:
  static constexpr const char* kPlacement = "rewardedVideo";

  std::function<void()> onWatched;      // the video ran to its end
  std::function<void()> onNotWatched;   // failed or skipped
  std::function<void()> onUnavailable;  // nothing to show right now

  void start() override;
  // True when a video was started; its outcome comes later through the callbacks.
  bool offer();
  void result(ShowResult r);
};

}  // namespace zd
