/*
 * Request banner calls become state on the current OfflineAds; without one they load nothing. A
 * view registers when constructed, and the id it gets back is its link to the loaded flag and to
 * its events. loadAd settles the outcome at once but reports it through a posted event.
 */
#include "platform/ads/request_banner_service.h"

#include "platform/ads/ad_log.h"
#include "platform/ads/offline_ads.h"

namespace zd {

void RequestBannerService::initialise(const std::string& appId) {
  adLog("requestbanner", "init");
  // An empty app id also clears an earlier initialisation, so later loads fail.
  if (OfflineAds* p = OfflineAds::current()) p->requestBannerInitialised = !appId.empty();
}

bool RequestBannerService::isInitialised() {
  OfflineAds* p = OfflineAds::current();
  return p && p->requestBannerInitialised;
}

void RequestBannerService::setIosAppPauseOnBackground(bool pause) {
  adLog("requestbanner", "ios-pause-on-background ", pause ? "true" : "false");
  if (OfflineAds* p = OfflineAds::current()) p->iosPauseOnBackground = pause;
}

RequestBannerView::RequestBannerView(const std::string& unitId, BannerSize size, BannerPlace place)
    : id_(0), size_(size), place_(place), hasUnit_(!unitId.empty()) {
  adLog("requestbanner", "create ", size == BannerSize::Smart ? "smart" : "standard",
        place == BannerPlace::Top ? " top" : " bottom");
  // With no provider at this moment the id stays 0, and the view can never load, even if a
  // provider appears later.
  if (OfflineAds* p = OfflineAds::current()) id_ = p->registerView(this);
}

RequestBannerView::~RequestBannerView() {
  if (destroyed_) return;
  if (OfflineAds* p = OfflineAds::current(); p && id_) p->unregisterView(id_);
}

void RequestBannerView::destroy() {
  adLog("requestbanner", "destroy");
  if (destroyed_) return;
  destroyed_ = true;
  if (OfflineAds* p = OfflineAds::current(); p && id_) p->unregisterView(id_);
}

bool RequestBannerView::loaded() const {
  OfflineAds* p = OfflineAds::current();
  return !destroyed_ && p && id_ && p->viewLoaded(id_);
}

void RequestBannerView::loadAd(const AdRequest& /*request*/) {
  adLog("requestbanner", "load");
  OfflineAds* p = OfflineAds::current();
  if (destroyed_ || !p || !id_) return;
  int id = id_;
  std::string failure;
  // The first failing check names the failure, and drawFill runs only once both set-up checks
  // pass.
  if (!p->requestBannerInitialised)
    failure = "Service not initialised";
  else if (!hasUnit_)
    failure = "No ad unit";
  else if (!p->drawFill())
    failure = "No fill";
  // Set before the event, so loaded() can be true before onAdLoaded runs. A failed load leaves the
  // flag alone.
  if (failure.empty()) p->setViewLoaded(id, true);
  // The outcome arrives like any network answer: later, on the main loop.
  p->post([p, id, failure] {
    // Looked up by id because the view may be gone by now. The handler is copied before the call,
    // so it may replace itself or delete the view.
    RequestBannerView* v = p->findView(id);
    if (!v) return;
    if (failure.empty()) {
      auto cb = v->onAdLoaded;
      if (cb) cb();
    } else {
      auto cb = v->onAdFailedToLoad;
      if (cb) cb(failure);
    }
  });
}

}  // namespace zd
