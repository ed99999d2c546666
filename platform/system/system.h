#pragma once
// The phone's system functions, as a desktop offers them.
#include <string>

namespace zd {

class System {
 public:
  // Opens an https address with the desktop's opener (xdg-open, started directly, never
  // through a shell). Store links ("market://details?id=...", "market://search?q=...") are
  // mapped to the store's web pages first. Anything else is refused. True when started.
  static bool openURL(const std::string& url);
  // The https address openURL would open, or empty when it refuses.
  static std::string resolveURL(const std::string& url);

  // Puts subject and text on the clipboard and shows a short notice (see shareNotice()).
  static void shareText(const std::string& subject, const std::string& text);
  // The last shared text and how long its notice still shows (real seconds).
  static const std::string& lastShared() { return lastShared_; }
  static double shareNoticeUntil() { return noticeUntil_; }

  static void quit();
  static const char* platformName() { return "Linux"; }

  // Tests and headless runs: record instead of starting a program.
  static inline bool dryRun = false;
  static inline std::string lastOpened;

 private:
  static inline std::string lastShared_;
  static inline double noticeUntil_ = 0;
};

}  // namespace zd
