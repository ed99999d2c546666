#pragma once
// The offline ad provider behind the six services. It keeps their state, decides fill from
// OfflineAds::fill, and shows the ads in a UI layer of its own ("AdLayer", sort order 1000)
// that it re-creates in the front scene after every scene change, so an ad stays up across
// loads. No call ever waits: requests return at once and results come on the main loop
// (endFrame).
//
// Names in the UI tree (press them with Ui::press):
//   "AdBanner"         the banner strip of the banner and interstitial service
//   "AdRequestBanner"  the strip of a loaded request banner view (a button: opens the ad)
//   "AdOverlay"        the full-window ad: interstitials, splash, rewarded video
//   "AdTitle"          its title text: "Interstitial ad", "Splash ad" or "Rewarded video"
//   "AdClose"          closes an interstitial or splash
//   "AdSkip"           skips a rewarded video (result Skipped)
//   "AdCountdown"      seconds left of a rewarded video; at 0 it ends as Finished
// One full-window ad at a time: a show while one is up shows nothing (a rewarded show
// reports Failed).
//
// Without an OfflineAds the services only write their log lines: nothing loads or shows.
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ad_fill.h"
#include "platform/ads/banner_interstitial_service.h"
#include "platform/ads/request_banner_service.h"
#include "platform/ads/rewarded_video_service.h"
#include "platform/scene/runtime.h"

namespace zd {

class Object;
class UiImage;
class UiText;
class UiButton;

enum class AdOverlayKind { None, Interstitial, Splash, Rewarded };

class OfflineAds : public FrameModule {
 public:
  static constexpr double kRewardedSeconds = 5.0;  // real seconds, not scaled
  static constexpr int kLayerSortOrder = 1000;

  // The global fill setting (--ads).
  static inline AdFill fill = AdFill::Fill;

  static OfflineAds* current() { return current_; }

  OfflineAds();
  ~OfflineAds() override;
  OfflineAds(const OfflineAds&) = delete;
  OfflineAds& operator=(const OfflineAds&) = delete;

  void endFrame() override;      // rewarded countdown, then queued results and events
  void sceneChanged() override;  // the layer into the new front scene

  // What is up now.
  AdOverlayKind overlay() const { return overlay_; }
  bool bannerVisible() const;
  // The button actions.
  void closeOverlay();
  void skipRewarded();

  // --- used by the services
  bool drawFill();
  struct Banner {
    bool keySet = false, initialised = false, wanted = false, filled = false;
    BannerAlign align = BannerAlign::TopCenter;
    bool pixelPlaced = false;
    float x = 0, y = 0;
    std::string listener;
    bool interstitialLoaded = false;
  };
  Banner banner;
  bool rewardedInitialised = false;
  bool rewardedLoaded = false;
  bool locationCached = false;
  bool requestBannerInitialised = false;
  bool iosPauseOnBackground = false;

  void refresh();  // brings the UI tree in line with the state
  // Opens a full-window ad; false when one is already up.
  bool openOverlay(AdOverlayKind kind);
  void openRewarded(ShowOptions options);
  void reportLater(std::function<void()> event, int viewId = 0);

  int registerView(RequestBannerView* view);
  void unregisterView(int id);
  void setViewLoaded(int id, bool loaded);
  bool viewLoaded(int id) const;

  // Called by the layer's anchor when its scene closes.
  void layerGone();

 private:
  struct Pending {
    std::function<void()> event;
    int viewId;      // 0: not a view event
    long sceneEpoch; // a rewarded result is dropped once the front scene has changed
    bool rewarded;
  };
  struct View {
    int id;
    RequestBannerView* view;
    bool loaded;
  };
  void buildLayer();
  void deliver();

  static inline OfflineAds* current_ = nullptr;

  AdOverlayKind overlay_ = AdOverlayKind::None;
  AdOverlayKind overlaySource_ = AdOverlayKind::None;
  bool overlayFromBannerService_ = false;
  double rewardedStart_ = 0;
  int shownSeconds_ = -1;
  ShowOptions rewardedOptions_;
  long rewardedEpoch_ = 0;

  std::vector<Pending> pending_;
  std::vector<Pending> delivering_;
  std::vector<View> views_;
  int nextViewId_ = 1;
  long sceneEpoch_ = 0;

  // The layer, in the front scene; null while none is built.
  Object* layer_ = nullptr;
  class Anchor* anchor_ = nullptr;
  Object* bannerObj_ = nullptr;
  Object* requestBannerObj_ = nullptr;
  Object* overlayObj_ = nullptr;
  UiText* title_ = nullptr;
  UiText* countdown_ = nullptr;
  Object* closeObj_ = nullptr;
  Object* skipObj_ = nullptr;
};

}  // namespace zd
