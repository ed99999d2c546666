/*
 * A request ends in one of two ways: unavailable at once with false, or true and a later result()
 * that picks the callback.
 */
#include "game/menus/video_offer.h"

#include "platform/ads/ad_settings.h"
#include "platform/system/system.h"

namespace zd {

void VideoOffer::start() {
  if (System::onDevice()) RewardedVideoService::initialise(adSettings().rewardedGameId);
}

bool VideoOffer::offer() {
  if (!RewardedVideoService::isReady(kPlacement)) {
    if (onUnavailable) onUnavailable();
    return false;
  }
  // The callback captures this, so the component must still exist when the outcome arrives.
  RewardedVideoService::show(kPlacement, ShowOptions{[this](ShowResult r) { result(r); }});
  return true;
}

void VideoOffer::result(ShowResult r) {
  if (r == ShowResult::Finished) {
    if (onWatched) onWatched();
  } else if (onNotWatched) {
    onNotWatched();
  }
}

}  // namespace zd
