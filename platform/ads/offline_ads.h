#pragma once
// The offline ad provider behind the six services. It keeps their state, decides fill from
// OfflineAds::fill, and shows the ads in a UI layer of its own ("AdLayer", sort order 1000)
// that it re-creates in the front scene after every scene change, so an ad stays up across
// loads. No call ever waits: requests return at once, results and events come on the main
// loop at the end of a frame.
//
// Names in the UI tree (press buttons with Ui::press):
//   "AdBanner"         the banner strip of the banner and interstitial service
//   "AdRequestBanner"  the strip of a loaded request banner view; a button that opens the ad
//   "AdOverlay"        the full-window ad: interstitials, splash, rewarded video
//   "AdTitle"          its title: "Interstitial ad", "Splash ad" or "Rewarded video"
//   "AdClose"          closes an interstitial or a splash
//   "AdSkip"           skips a rewarded video (result Skipped)
//   "AdCountdown"      the seconds left of a rewarded video; at 0 it ends as Finished
//   "AdRewardCard"     the short card of a quiet rewarded video (no button; it goes by itself)
// One full-window ad at a time: a show while one is up shows nothing (a rewarded show then
// reports Failed). While one is up, the back key closes an interstitial or a splash, and
// neither the back key nor the pause key reaches the screen underneath.
//
// Without an OfflineAds the services only write their log lines; nothing loads or shows.
// The app makes one and adds it to the runtime after the UI module.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ads/ad_fill.h"
#include "platform/ads/banner_interstitial_service.h"
#include "platform/ads/request_banner_service.h"
#include "platform/ads/rewarded_video_service.h"
#include "platform/scene/runtime.h"

namespace zd {

class Object;
class UiText;

enum class AdOverlayKind { None, Interstitial, Splash, Rewarded };

class OfflineAds;

// The fill setting and the provider in charge, kept in the engine context.
struct AdState {
  AdFill fill = AdFill::Quiet;
  OfflineAds* current = nullptr;
};

AdState& adState();  // the engine context's

class OfflineAds : public FrameModule {
 public:
  static constexpr double kRewardedSeconds = 5.0;    // real seconds: the match may stand at scale 0
  static constexpr double kRewardCardSeconds = 1.5;  // real seconds
  static constexpr int kLayerSortOrder = 1000;

  // The global fill setting (--ads, the settings).
  static inline AdState& state_ = adState();  // the engine context's
  static inline AdFill& fill = state_.fill;

  static OfflineAds* current() { return state_.current; }

  OfflineAds();
  ~OfflineAds() override;
  OfflineAds(const OfflineAds&) = delete;
  OfflineAds& operator=(const OfflineAds&) = delete;

  void sampleInput() override;   // the back key on a full-window ad
  void endFrame() override;      // rewarded countdown, then the queued results and events
  void sceneChanged() override;  // the layer into the new front scene

  AdOverlayKind overlay() const { return overlay_; }
  bool rewardCardShown() const;
  // The actions of "AdClose" and "AdSkip".
  void closeOverlay();
  void skipRewarded();

  // --- state and steps of the services (their .cpp files hold the rules)
  struct BannerState {
    bool keySet = false;
    bool initialised = false;
    bool wanted = false;
    bool filled = false;
    BannerAlign align = BannerAlign::TopCenter;
    bool pixelPlaced = false;
    float x = 0, y = 0;
    std::string listener;
    bool interstitialLoaded = false;
  };
  struct RewardedState {
    bool initialised = false;
    bool loaded = false;
  };
  BannerState banner;
  RewardedState rewarded;
  std::map<std::string, bool> locationCached;
  bool requestBannerInitialised = false;
  bool iosPauseOnBackground = false;

  // One draw of the fill setting, for a banner, interstitial or splash.
  bool drawFill();
  // The same for a rewarded video: a quiet fill has one ready every time.
  bool drawRewardedFill();
  // Opens a full-window ad; false when one is up. `onClosed` runs when it is closed.
  bool openOverlay(AdOverlayKind kind, std::function<void()> onClosed = {});
  bool openRewarded(ShowOptions options);
  // A rewarded result for the end of the frame; dropped if the front scene changes first.
  void postResult(ShowOptions options, ShowResult result);
  // An event for the end of the frame.
  void post(std::function<void()> event);
  // Brings the UI tree in line with the state.
  void refresh();

  int registerView(RequestBannerView* view);
  void unregisterView(int id);
  RequestBannerView* findView(int id) const;
  void setViewLoaded(int id, bool loaded);
  bool viewLoaded(int id) const;

 private:
  friend class AdLayerAnchor;
  struct View {
    int id;
    RequestBannerView* view;
    bool loaded;
  };
  void layerGone();
  void buildLayer();
  void placeStrips();
  void finishRewarded(ShowResult result);
  void queueResult(ShowOptions options, ShowResult result, long epoch);
  void clickRequestBanner();
  void deliver();

  AdOverlayKind overlay_ = AdOverlayKind::None;
  std::function<void()> onOverlayClosed_;
  double rewardedStart_ = 0;
  double rewardedLength_ = kRewardedSeconds;
  double rewardCardUntil_ = -1;  // unscaled time
  int shownSeconds_ = -1;
  ShowOptions rewardedOptions_;
  long rewardedEpoch_ = 0;

  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> delivering_;
  std::vector<View> views_;
  int nextViewId_ = 1;
  // Rises each time the front scene that held the layer closes.
  long sceneEpoch_ = 0;

  // The layer in the front scene; null while none is built.
  Object* layer_ = nullptr;
  class AdLayerAnchor* anchor_ = nullptr;
  Object* bannerObj_ = nullptr;
  Object* requestBannerObj_ = nullptr;
  Object* overlayObj_ = nullptr;
  UiText* title_ = nullptr;
  UiText* countdown_ = nullptr;
  Object* countdownObj_ = nullptr;
  Object* closeObj_ = nullptr;
  Object* skipObj_ = nullptr;
  Object* rewardCardObj_ = nullptr;
};

}  // namespace zd
