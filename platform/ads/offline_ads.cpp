/*
 * Holds the state of the ad services and shows it through a layer of UI objects built in the
 * active scene. Services change that state and call refresh(), which builds the layer if it is
 * missing and switches its parts on or off. One overlay at a time covers the game. Rewarded
 * results and view events wait in a queue that endFrame() empties through deliver(). The layer
 * dies with its scene; layerGone() then forgets its objects and starts a new epoch, while banner
 * and overlay state live on for the next layer.
 */
#include "platform/ads/offline_ads.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zd {

// Sits on the layer's root; its end tells the provider that the front scene has closed.
class AdLayerAnchor : public Component {
 public:
  // Null once the provider is being destroyed, so that taking the layer away does not call back
  // into it.
  OfflineAds* owner = nullptr;
  ~AdLayerAnchor() override {
    if (owner) owner->layerGone();
  }
};

namespace {

constexpr float kBannerHeight = 0.08f;        // of the screen height
constexpr float kStandardBannerRatio = 6.4f;  // 320 x 50

const char* titleOf(AdOverlayKind k) {
  switch (k) {
    case AdOverlayKind::Interstitial:
      return "Interstitial ad";
    case AdOverlayKind::Splash:
      return "Splash ad";
    case AdOverlayKind::Rewarded:
      return "Rewarded video";
    case AdOverlayKind::None:
      break;
  }
  return "";
}

// A strip `wPx` x `hPx` pixels placed by alignment, in fractions of the screen.
UiRect alignedStrip(BannerAlign a, float wPx, float hPx) {
  // The minimum of 1 pixel avoids dividing by zero when the window has no size. On a 1280 x 720
  // screen a strip of 368.64 x 57.6 pixels becomes w = 0.288 and h = 0.08; centred at the bottom
  // it sits at x = 0.356, y = 0.92.
  float sw = static_cast<float>(std::max(1, Screen::width));
  float sh = static_cast<float>(std::max(1, Screen::height));
  float w = std::min(1.0f, wPx / sw), h = std::min(1.0f, hPx / sh);
  UiRect r{0, 0, w, h};
  switch (a) {
    case BannerAlign::TopLeft:
    case BannerAlign::BottomLeft:
      r.x = 0;
      break;
    case BannerAlign::TopCenter:
    case BannerAlign::BottomCenter:
      r.x = (1 - w) * 0.5f;
      break;
    case BannerAlign::TopRight:
    case BannerAlign::BottomRight:
      r.x = 1 - w;
      break;
  }
  bool bottom = a == BannerAlign::BottomLeft || a == BannerAlign::BottomCenter ||
                a == BannerAlign::BottomRight;
  r.y = bottom ? 1 - h : 0;
  return r;
}

UiText& addText(Object& o, const char* text, float size) {
  auto* t = o.addComponent<UiText>();
  t->text = text;
  t->fontSize = size;
  return *t;
}

}  // namespace

OfflineAds::OfflineAds() { state_.current = this; }

OfflineAds::~OfflineAds() {
  if (state_.current == this) state_.current = nullptr;
  // Cut the link first, because the anchor's destructor would otherwise call layerGone() on a
  // provider that is going away.
  if (anchor_) anchor_->owner = nullptr;
  // The buttons call back into us: take the layer away with us.
  if (layer_) layer_->scene().destroy(*layer_);
  for (View& v : views_) v.view = nullptr;
}

bool OfflineAds::drawFill() {
  switch (fill) {
    case AdFill::Quiet:
      return false;
    case AdFill::Fill:
      return true;
    case AdFill::NoFill:
      return false;
    case AdFill::Random:
      return Random::range(0, 2) == 1;
  }
  return false;
}

bool OfflineAds::drawRewardedFill() { return fill == AdFill::Quiet || drawFill(); }

bool OfflineAds::rewardCardShown() const { return Time::unscaledTime < rewardCardUntil_; }

bool OfflineAds::openOverlay(AdOverlayKind kind, std::function<void()> onClosed) {
  // With an ad already open the new one is refused and its callback dropped unrun.
  if (overlay_ != AdOverlayKind::None || kind == AdOverlayKind::None) return false;
  overlay_ = kind;
  onOverlayClosed_ = std::move(onClosed);
  refresh();
  return true;
}

bool OfflineAds::openRewarded(ShowOptions options) {
  if (!openOverlay(AdOverlayKind::Rewarded)) return false;
  rewardedStart_ = Time::unscaledTime;
  // Quiet: no video to sit through; it ends as watched at the end of this frame.
  rewardedLength_ = fill == AdFill::Quiet ? 0.0 : kRewardedSeconds;
  rewardedOptions_ = std::move(options);
  // Taken at opening, so a scene that closes during the video makes the result stale.
  rewardedEpoch_ = sceneEpoch_;
  shownSeconds_ = -1;
  // openOverlay() refreshed while the previous video's start and length were still set, so the
  // layer is brought up to date again with this one's.
  refresh();
  return true;
}

void OfflineAds::closeOverlay() {
  // A rewarded video ends through finishRewarded() instead, which also queues its result.
  if (overlay_ == AdOverlayKind::None || overlay_ == AdOverlayKind::Rewarded) return;
  overlay_ = AdOverlayKind::None;
  // The overlay is cleared and the callback moved out before it runs, so the callback may open
  // another ad without having that ad's own callback overwritten.
  auto closed = std::move(onOverlayClosed_);
  onOverlayClosed_ = nullptr;
  if (closed) closed();
  refresh();
}

void OfflineAds::skipRewarded() {
  if (overlay_ == AdOverlayKind::Rewarded) finishRewarded(ShowResult::Skipped);
}

void OfflineAds::finishRewarded(ShowResult result) {
  overlay_ = AdOverlayKind::None;
  onOverlayClosed_ = nullptr;
  ShowOptions options = std::move(rewardedOptions_);
  rewardedOptions_ = {};
  // Only a show that waits for its result gives a reward; one played as a plain ad (after a
  // win, on a restart) has none to announce, and its card would lie over the next popup.
  const bool rewards = static_cast<bool>(options.resultCallback);
  queueResult(std::move(options), result, rewardedEpoch_);
  if (rewardedLength_ <= 0 && result == ShowResult::Finished && rewards)
    rewardCardUntil_ = Time::unscaledTime + kRewardCardSeconds;
  // The service loads its next video.
  if (rewarded.initialised) rewarded.loaded = drawRewardedFill();
  refresh();
}

void OfflineAds::postResult(ShowOptions options, ShowResult result) {
  queueResult(std::move(options), result, sceneEpoch_);
}

void OfflineAds::queueResult(ShowOptions options, ShowResult result, long epoch) {
  pending_.push_back([this, options = std::move(options), result, epoch] {
    adLog("rewarded", "result ", showResultName(result));
    // A show opened in epoch 3 whose layer has since gone finds epoch 4 here: the result is
    // logged, but its callback, which may point into the old scene, is not run.
    if (epoch == sceneEpoch_ && options.resultCallback) options.resultCallback(result);
  });
}

void OfflineAds::post(std::function<void()> event) { pending_.push_back(std::move(event)); }

// Swapping keeps the running list apart from pending_, so an event that posts another does not
// grow the vector being walked.
void OfflineAds::deliver() {
  // Events posted while delivering wait for the next frame.
  delivering_.swap(pending_);
  for (auto& e : delivering_) e();
  delivering_.clear();
}

void OfflineAds::sampleInput() {
  if (overlay_ == AdOverlayKind::None) return;
  InputState& in = Input::state;
  const bool back = in.keyDown[static_cast<int>(Key::Escape)];
  // The ad is on top: the screen underneath must not take the back or pause key as its own.
  for (Key k : {Key::Escape, Key::P}) {
    in.keyDown[static_cast<int>(k)] = false;
    in.keyHeld[static_cast<int>(k)] = false;
  }
  if (back) closeOverlay();  // a rewarded video is left to run or be skipped
}

// The order matters: a video that has run out is finished first, so its result is in the queue
// that deliver() empties last. The video is timed even while there is no layer to show it.
void OfflineAds::endFrame() {
  if (overlay_ == AdOverlayKind::Rewarded) {
    double left = rewardedLength_ - (Time::unscaledTime - rewardedStart_);
    // The tolerance absorbs rounding, so a leftover of a millionth of a second does not cost
    // another frame. A length of 0 ends at the first check.
    if (left <= 1e-6) {
      finishRewarded(ShowResult::Finished);
    } else if (countdown_) {
      // Rounded up, so 4.2 s left reads 5 and the count does not reach 0 while the video runs; the
      // tolerance keeps 4 s from reading 5 through rounding error. The text is rebuilt only when
      // the whole second changes.
      int secs = static_cast<int>(std::ceil(left - 1e-6));
      if (secs != shownSeconds_) {
        shownSeconds_ = secs;
        countdown_->text = "Reward in " + std::to_string(secs);
      }
    }
  }
  // The card expires by the clock with no event to announce it, so its state is compared here.
  if (rewardCardObj_ && rewardCardObj_->activeSelf() != rewardCardShown()) refresh();
  // The rects are fractions worked out from pixel sizes, so they are placed again to follow a
  // resized window.
  if (layer_) placeStrips();
  deliver();
}

void OfflineAds::sceneChanged() { refresh(); }

// Called from the anchor's destructor: the objects are already going, so the pointers are only
// forgotten. The new epoch makes results still queued or playing from the old scene stale.
void OfflineAds::layerGone() {
  layer_ = nullptr;
  anchor_ = nullptr;
  bannerObj_ = requestBannerObj_ = overlayObj_ = countdownObj_ = closeObj_ = skipObj_ = nullptr;
  rewardCardObj_ = nullptr;
  title_ = countdown_ = nullptr;
  ++sceneEpoch_;
}

void OfflineAds::buildLayer() {
  Runtime* rt = Runtime::current();
  Scene* s = rt ? rt->scenes().activeScene() : nullptr;
  // A scene that is not open or is still being built gets no layer; refresh() then returns early,
  // and a later call tries again with the state kept.
  if (!s || !s->open() || s->building()) return;

  Object& root = s->createObject("AdLayer");
  root.addComponent<UiLayer>()->sortOrder = kLayerSortOrder;
  anchor_ = root.addComponent<AdLayerAnchor>();
  anchor_->owner = this;
  layer_ = &root;

  Object& banner = s->createObject("AdBanner", &root);
  banner.addComponent<UiImage>()->color = Color::rgb(30, 40, 60, 235);
  Object& bannerText = s->createObject("AdBannerText", &banner);
  addText(bannerText, "AD  Offline banner", 0.035f).color = Color::rgb(220, 230, 255);
  bannerObj_ = &banner;

  Object& req = s->createObject("AdRequestBanner", &root);
  auto* reqButton = req.addComponent<UiButton>();
  reqButton->label = "AD  Offline banner - tap to open";
  reqButton->labelSize = 0.032f;
  reqButton->color = Color::rgb(40, 60, 40, 235);
  reqButton->labelColor = Color::rgb(220, 255, 220);
  reqButton->onClick = [this] { clickRequestBanner(); };
  requestBannerObj_ = &req;

  Object& overlay = s->createObject("AdOverlay", &root);
  auto* dim = overlay.addComponent<UiImage>();
  dim->color = Color(0, 0, 0, 0.88f);
  dim->raycastTarget = true;  // the game underneath gets no touches
  dim->fillScreen = true;
  overlayObj_ = &overlay;

  Object& panel = s->createObject("AdPanel", &overlay);
  auto* panelImage = panel.addComponent<UiImage>();
  panelImage->rect = {0.2f, 0.15f, 0.6f, 0.7f};
  panelImage->color = Color::rgb(34, 30, 52);
  panelImage->cornerRadius = 0.04f;

  Object& title = s->createObject("AdTitle", &panel);
  title_ = &addText(title, "", 0.06f);
  title_->rect = {0, 0.08f, 1, 0.15f};
  Object& body = s->createObject("AdBody", &panel);
  addText(body, "Offline ad", 0.04f).rect = {0, 0.32f, 1, 0.15f};

  Object& countdown = s->createObject("AdCountdown", &panel);
  countdown_ = &addText(countdown, "", 0.05f);
  countdown_->rect = {0, 0.52f, 1, 0.12f};
  countdownObj_ = &countdown;
  // The new text is empty, so the count must be written even if the second has not changed since
  // the old layer.
  shownSeconds_ = -1;

  Object& close = s->createObject("AdClose", &panel);
  auto* closeButton = close.addComponent<UiButton>();
  closeButton->rect = {0.35f, 0.78f, 0.3f, 0.14f};
  closeButton->label = "Close";
  closeButton->defaultFocus = true;
  closeButton->onClick = [this] { closeOverlay(); };
  closeObj_ = &close;

  Object& skip = s->createObject("AdSkip", &panel);
  auto* skipButton = skip.addComponent<UiButton>();
  // The same place as Close: refresh() turns on one or the other by the kind of ad.
  skipButton->rect = {0.35f, 0.78f, 0.3f, 0.14f};
  skipButton->label = "Skip";
  skipButton->onClick = [this] { skipRewarded(); };
  skipObj_ = &skip;

  // Shows that a quiet rewarded video gave its reward; the game stays usable around it.
  Object& card = s->createObject("AdRewardCard", &root);
  auto* cardImage = card.addComponent<UiImage>();
  cardImage->rect = {0.3f, 0.04f, 0.4f, 0.14f};
  cardImage->color = Color::rgb(34, 30, 52, 235);
  cardImage->cornerRadius = 0.2f;
  Object& cardTitle = s->createObject("AdRewardCardTitle", &card);
  addText(cardTitle, "REWARD COLLECTED", 0.045f).rect = {0, 0.08f, 1, 0.5f};
  Object& cardBody = s->createObject("AdRewardCardText", &card);
  addText(cardBody, "No video to watch offline", 0.03f).rect = {0, 0.55f, 1, 0.35f};
  rewardCardObj_ = &card;
}

void OfflineAds::placeStrips() {
  float sh = static_cast<float>(std::max(1, Screen::height));
  float sw = static_cast<float>(std::max(1, Screen::width));
  float hPx = kBannerHeight * sh;
  if (bannerObj_ && bannerObj_->activeSelf()) {
    auto* img = bannerObj_->getComponent<UiImage>();
    float wPx = std::min(sw, hPx * kStandardBannerRatio);
    if (banner.pixelPlaced) {
      // Kept whole on screen, whatever position was asked for.
      float x = std::clamp(banner.x, 0.0f, sw - wPx);
      float y = std::clamp(banner.y, 0.0f, std::max(0.0f, sh - hPx));
      img->rect = {x / sw, y / sh, wPx / sw, std::min(1.0f, hPx / sh)};
    } else {
      img->rect = alignedStrip(banner.align, wPx, hPx);
    }
  }
  if (requestBannerObj_ && requestBannerObj_->activeSelf()) {
    // With several loaded views the last one registered is placed, the same one
    // clickRequestBanner() picks.
    const View* shown = nullptr;
    for (const View& v : views_)
      if (v.loaded && v.view) shown = &v;
    if (shown) {
      float wPx = shown->view->size() == BannerSize::Smart ? sw : std::min(sw, hPx * 6.4f);
      BannerAlign a = shown->view->place() == BannerPlace::Top ? BannerAlign::TopCenter
                                                               : BannerAlign::BottomCenter;
      requestBannerObj_->getComponent<UiButton>()->rect = alignedStrip(a, wPx, hPx);
    }
  }
}

void OfflineAds::refresh() {
  if (!layer_) buildLayer();
  if (!layer_) return;
  bannerObj_->setActive(banner.initialised && banner.wanted && banner.filled);
  bool anyView =
      std::any_of(views_.begin(), views_.end(), [](const View& v) { return v.loaded && v.view; });
  requestBannerObj_->setActive(anyView);
  // A video of no length ends with the frame, so its overlay is not raised and the game stays
  // visible.
  bool quick = overlay_ == AdOverlayKind::Rewarded && rewardedLength_ <= 0;
  overlayObj_->setActive(overlay_ != AdOverlayKind::None && !quick);
  rewardCardObj_->setActive(rewardCardShown());
  if (overlay_ != AdOverlayKind::None) title_->text = titleOf(overlay_);
  bool isRewarded = overlay_ == AdOverlayKind::Rewarded;
  countdownObj_->setActive(isRewarded);
  skipObj_->setActive(isRewarded);
  closeObj_->setActive(overlay_ == AdOverlayKind::Interstitial ||
                       overlay_ == AdOverlayKind::Splash);
  if (isRewarded) {
    // Written here as well as in endFrame(), so a newly opened video or a rebuilt layer shows its
    // count at once.
    double left = std::max(0.0, rewardedLength_ - (Time::unscaledTime - rewardedStart_));
    int secs = static_cast<int>(std::ceil(left - 1e-6));
    if (secs != shownSeconds_) {
      shownSeconds_ = secs;
      countdown_->text = "Reward in " + std::to_string(secs);
    }
  }
  placeStrips();
}

// The bare pointer is kept, so a view must unregister before it goes. A new view starts unloaded
// and changes nothing on screen, so no refresh() is needed.
int OfflineAds::registerView(RequestBannerView* view) {
  int id = nextViewId_++;
  views_.push_back({id, view, false});
  return id;
}

void OfflineAds::unregisterView(int id) {
  std::erase_if(views_, [id](const View& v) { return v.id == id; });
  refresh();
}

RequestBannerView* OfflineAds::findView(int id) const {
  for (const View& v : views_)
    if (v.id == id) return v.view;
  return nullptr;
}

void OfflineAds::setViewLoaded(int id, bool loaded) {
  for (View& v : views_)
    if (v.id == id) v.loaded = loaded;
  refresh();
}

bool OfflineAds::viewLoaded(int id) const {
  for (const View& v : views_)
    if (v.id == id) return v.loaded;
  return false;
}

void OfflineAds::clickRequestBanner() {
  int id = 0;
  for (const View& v : views_)
    if (v.loaded && v.view) id = v.id;
  if (!id) return;
  // Opening the ad leaves the app for the advertiser's page, then comes back.
  auto fire = [this, id](std::function<void()> RequestBannerView::*event) {
    // The event holds the id and looks the view up when it runs: if the opening handler destroys
    // and unregisters the view, the two later events find nothing and do nothing.
    post([this, id, event] {
      if (RequestBannerView* v = findView(id)) {
        auto cb = v->*event;  // a copy: the handler may destroy the view
        if (cb) cb();
      }
    });
  };
  fire(&RequestBannerView::onAdOpening);
  fire(&RequestBannerView::onAdLeavingApplication);
  fire(&RequestBannerView::onAdClosed);
}

}  // namespace zd
