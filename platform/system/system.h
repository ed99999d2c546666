#pragma once
// The phone's system functions, as a desktop offers them.
#include <string>

namespace zd {

// What the system functions remember, kept in the engine context.
struct SystemState {
  bool editor = false;
  bool dryRun = false;
  std::string lastOpened;
  std::string lastShared;
  double noticeUntil = 0;
  std::string noticeText;
};

SystemState& systemState();  // the engine context's

class System {
 public:
  // Opens an https address with the desktop's opener (xdg-open, started directly, never
  // through a shell). Store links ("market://details?id=...", "market://search?q=...") are
  // mapped to the store's web pages first. Anything else is refused. Every link asked for is
  // logged as "open link <address>", opened or not, so a recording and its replay log the same.
  // One opener runs at a time: a press while it runs opens nothing; each one is reaped as it
  // ends. True when started (or, in a dry run, when it would have been).
  static bool openURL(const std::string& url);
  // An opener started by openURL has not ended yet.
  static bool openerRunning();
  // The https address openURL would open, or empty when it refuses.
  static std::string resolveURL(const std::string& url);

  // Puts subject and text on the clipboard, where the player can paste them into any message,
  // and raises a short notice that says so (screens show it while shareNoticeUntil() lasts).
  static void shareText(const std::string& subject, const std::string& text);
  // The last shared text and until when its notice shows (real seconds, Time::unscaledTime).
  static const std::string& lastShared() { return state_.lastShared; }
  static double shareNoticeUntil() { return state_.noticeUntil; }
  // What the notice says: whether the text reached the clipboard.
  static const std::string& shareNoticeText() { return state_.noticeText; }
  static constexpr double kShareNoticeSeconds = 2.5;

  static void quit();
  static const char* platformName() { return "Linux"; }
  // The game runs as shipped: the desktop is its device. A development tool that hosts the
  // scenes sets `editor`, which keeps device-only steps (ad set-up, some back keys) off.
  static inline SystemState& state_ = systemState();  // the engine context's
  static inline bool& editor = state_.editor;
  static bool onDevice() { return !editor; }

  // Tests and headless runs: record (lastOpened, the log line) instead of starting a program.
  static inline bool& dryRun = state_.dryRun;
  static inline std::string& lastOpened = state_.lastOpened;
};

}  // namespace zd
