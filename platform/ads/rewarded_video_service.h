#pragma once
// The rewarded-video service: after initialise() it loads one video, which any placement may
// show. The result of a show comes back later, on the main loop, through the show options;
// a show that cannot play reports Failed. Log lines: "ad rewarded <request>".
#include <functional>
#include <string>

namespace zd {

enum class ShowResult { Failed, Skipped, Finished };

const char* showResultName(ShowResult r);  // "failed", "skipped", "finished"

struct ShowOptions {
  // Dropped, not called, when the scene that was in front at the show has closed by then.
  std::function<void(ShowResult)> resultCallback;
};

class RewardedVideoService {
 public:
  static constexpr const char* kDefaultPlacement = "defaultZone";

  static void initialise(const std::string& gameId);
  static bool isInitialised();
  static bool isReady(const std::string& placement = kDefaultPlacement);
  static void show(const std::string& placement = kDefaultPlacement, ShowOptions options = {});
};

}  // namespace zd
