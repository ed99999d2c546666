#pragma once
// The request banner service: banner views that load with a request the game builds, and tell
// about themselves through events, delivered on the main loop. Log lines:
// "ad requestbanner <request>".
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zd {

enum class AdGender { Unknown = 0, Male = 1, Female = 2 };

struct AdBirthday {
  int year = 0, month = 0, day = 0;
  bool operator==(const AdBirthday&) const = default;
};

struct AdRequest {
  static constexpr const char* kSimulator = "SIMULATOR";  // test device: any simulator
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  AdGender gender = AdGender::Unknown;
  std::optional<AdBirthday> birthday;
  std::optional<bool> childDirected;
  std::map<std::string, std::string> extras;
};

enum class BannerSize { Standard, Smart };  // Smart spans the screen width
enum class BannerPlace { Top, Bottom };

// One banner view. Events of a destroyed view are dropped.
class RequestBannerView {
 public:
  RequestBannerView(const std::string& unitId, BannerSize size, BannerPlace place);
  ~RequestBannerView();
  RequestBannerView(const RequestBannerView&) = delete;
  RequestBannerView& operator=(const RequestBannerView&) = delete;

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;
  std::function<void()> onAdLeavingApplication;

  void loadAd(const AdRequest& request);
  void destroy();  // off screen for good; later events are dropped

  int id() const { return id_; }
  BannerSize size() const { return size_; }
  BannerPlace place() const { return place_; }
  bool loaded() const;

 private:
  int id_;
  BannerSize size_;
  BannerPlace place_;
  bool hasUnit_;
  bool destroyed_ = false;
};

class RequestBannerService {
 public:
  static void initialise(const std::string& appId);
  static bool isInitialised();
  // Whether the app pauses while in the background on iOS; kept, no effect on the desktop.
  static void setIosAppPauseOnBackground(bool pause);
};

}  // namespace zd
