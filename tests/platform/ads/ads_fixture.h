#pragma once
// A headless runtime with the offline ad provider and one open scene.
#include <string>
#include <vector>

#include "platform/ads/ad_settings.h"
#include "platform/ads/offline_ads.h"
#include "platform/core/random.h"
#include "platform/scene/scene.h"
#include "support/runtime_fixture.h"

namespace zd::test {

class AdsFixture : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    OfflineAds::fill = AdFill::Fill;
    adSettings() = AdSettings::defaults();
    Random::seed(99);
    rt.addModule(&ads);
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    OfflineAds::fill = AdFill::Fill;
    adSettings() = AdSettings::defaults();
  }
  void openEmpty(const std::string& name = "Field") {
    openScene(name, [](Scene&) {});
  }
  // The "ad ..." lines logged since the last mark().
  std::vector<std::string> adLines() const {
    std::vector<std::string> out;
    const auto& all = Log::captured();
    for (std::size_t i = mark_; i < all.size(); ++i)
      if (all[i].rfind("ad ", 0) == 0) out.push_back(all[i]);
    return out;
  }
  void mark() { mark_ = Log::captured().size(); }
  bool shown(const std::string& objectName) {
    Object* o = rt.scenes().find(objectName);
    return o && o->activeInHierarchy();
  }
  void runSeconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  OfflineAds ads;  // after the runtime, so it goes first
  std::size_t mark_ = 0;
};

}  // namespace zd::test
