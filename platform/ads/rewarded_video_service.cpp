/*
 * A single loaded flag on the current OfflineAds stands for the one video: initialise fills it,
 * isReady reads it and show spends it, whatever the placement. A show that cannot start posts
 * Failed instead of calling back directly.
 */
#include "platform/ads/rewarded_video_service.h"

#include "platform/ads/ad_log.h"
#include "platform/ads/offline_ads.h"

namespace zd {

const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "?";
}

void RewardedVideoService::initialise(const std::string& gameId) {
  adLog("rewarded", "init");
  OfflineAds* p = OfflineAds::current();
  if (!p || gameId.empty()) return;
  // Set even when the draw below finds no video, so isInitialised can be true while isReady is
  // false.
  p->rewarded.initialised = true;
  // Initialising again keeps a video that is already loaded or playing.
  if (!p->rewarded.loaded && p->overlay() != AdOverlayKind::Rewarded)
    p->rewarded.loaded = p->drawRewardedFill();
}

bool RewardedVideoService::isInitialised() {
  OfflineAds* p = OfflineAds::current();
  return p && p->rewarded.initialised;
}

bool RewardedVideoService::isReady(const std::string& placement) {
  OfflineAds* p = OfflineAds::current();
  bool ready = p && p->rewarded.initialised && p->rewarded.loaded;
  adLog("rewarded", "ready ", placement, " ", yesNo(ready));
  return ready;
}

void RewardedVideoService::show(const std::string& placement, ShowOptions options) {
  adLog("rewarded", "show ", placement);
  OfflineAds* p = OfflineAds::current();
  // Without a provider the callback is never called, not even with Failed.
  if (!p) return;
  if (!p->rewarded.initialised || !p->rewarded.loaded) {
    p->postResult(std::move(options), ShowResult::Failed);
    return;
  }
  // A full-window ad already up: this one cannot play.
  ShowOptions kept = options;
  // The move empties options even when the open is refused, so the Failed result needs the copy.
  if (!p->openRewarded(std::move(options))) {
    p->postResult(std::move(kept), ShowResult::Failed);
    return;
  }
  // Spent only after a successful open; a refused show leaves the video ready.
  p->rewarded.loaded = false;
}

}  // namespace zd
