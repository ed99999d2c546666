#include "pilot/pilot.h"

#include "game/match/game_manager.h"
#include "platform/ads/offline_ads.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace zd {

void Pilot::sampleInput() {
  Runtime* rt = Runtime::current();
  if (!rt) return;
  // An interstitial is closed after a look, as a person would; a rewarded video is watched
  // to its end so its reward comes. The provider says what covers the screen, which spares a
  // walk of the UI tree every frame.
  const OfflineAds* ads = OfflineAds::current();
  const AdOverlayKind shown = ads ? ads->overlay() : AdOverlayKind::None;
  if (shown == AdOverlayKind::Interstitial || shown == AdOverlayKind::Splash) {
    input_.release();
    if (adSeenAt_ < 0) adSeenAt_ = Time::unscaledTime;
    if (Time::unscaledTime - adSeenAt_ >= kAdLookSeconds) {
      Ui::press("AdClose");
      adSeenAt_ = -1;
    }
    return;
  }
  adSeenAt_ = -1;
  if (shown == AdOverlayKind::Rewarded) {
    input_.release();
    return;
  }
  menus_.act(input_);
  if (MenuPilot::handlesScreen()) {
    input_.release();
    input_.setAxes(0, 0);
    return;
  }
  // Which sport is on screen decides who plays; the pilots themselves only look and touch.
  // Looked up once per scene: the match controller lives as long as its scene.
  if (!gm_) gm_ = rt->scenes().findComponent<GameManager>();
  GameManager* gm = gm_;
  if (!gm) return;
  if (gm->game == "football") {
    football_.act(input_);
  } else if (gm->game == "Tennis") {
    tennis_.act(input_);
  }
}

void Pilot::sceneChanged() {
  gm_ = nullptr;
  // A new scene: start each pilot afresh, with the finger lifted.
  football_ = FootballPilot{};
  tennis_ = TennisPilot{tennisStyle_};
  menus_.sceneChanged();
  input_.release();
  input_.setAxes(0, 0);
}

}  // namespace zd
