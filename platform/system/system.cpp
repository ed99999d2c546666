#include "platform/system/system.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/runtime.h"

#ifdef __EMSCRIPTEN__
// A new tab, with no way back into this page.
EM_JS(int, zd_web_open, (const char* url), {
  var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  return w === null ? 0 : 1;
});
// The share sheet where the browser has one (1), else the clipboard (2); 0 when neither.
EM_JS(int, zd_web_share, (const char* subject, const char* text, const char* whole), {
  var s = UTF8ToString(subject), t = UTF8ToString(text), all = UTF8ToString(whole);
  if (navigator.share) {
    navigator.share({title: s, text: t}).catch(function() {});
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(all).catch(function() {});
    return 2;
  }
  return 0;
});
#else
extern char** environ;
#endif

namespace zd {

namespace {

std::string urlEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '=' || c == ':') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string System::resolveURL(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};  // no control characters
  const std::string store = "https://play.google.com/store/";
  if (startsWith(url, "market://details?id="))
    return store + "apps/details?id=" + urlEncode(url.substr(20));
  if (startsWith(url, "market://search?q=")) return store + "search?q=" + urlEncode(url.substr(18));
  if (startsWith(url, "https://") && url.size() > 8) return url;
  return {};
}

namespace {

// Set while an opener runs; its waiter thread reaps it and clears the flag.
std::atomic<bool> openerBusy{false};

}  // namespace

bool System::openerRunning() { return openerBusy.load(); }

bool System::openURL(const std::string& url) {
  std::string target = resolveURL(url);
  if (target.empty()) {
    debugLog("Refused to open a link that is not https");
    return false;
  }
  debugLog("open link " + target);
  lastOpened = target;
  if (dryRun) return true;
#ifdef __EMSCRIPTEN__
  if (!zd_web_open(target.c_str())) {
    std::fprintf(stderr, "zandrivo: the browser did not open %s\n", target.c_str());
    return false;
  }
  return true;
#else
  // A second press while the desktop is still opening the first link opens nothing more.
  bool idle = false;
  if (!openerBusy.compare_exchange_strong(idle, true)) return false;
  pid_t pid = 0;
  char prog[] = "xdg-open";
  std::string arg = target;
  char* argv[] = {prog, arg.data(), nullptr};
  int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    openerBusy = false;
    std::fprintf(stderr, "zandrivo: could not start xdg-open to open %s\n", target.c_str());
    return false;
  }
  // The opener may take its time (or run the browser itself); wait for it off the frame so it
  // never stays behind as a zombie.
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      openerBusy = false;
    }).detach();
  } catch (const std::system_error&) {
    // No thread to wait with: wait here rather than leave a zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    openerBusy = false;
  }
  return true;
#endif
}

void System::shareText(const std::string& subject, const std::string& text) {
  state_.lastShared = subject.empty() ? text : subject + "\n" + text;
  bool copied = false;
#ifdef __EMSCRIPTEN__
  if (!dryRun) {
    const int how =
        zd_web_share(subject.c_str(), text.c_str(), state_.lastShared.c_str());
    if (how == 1) {
      state_.noticeText = "Share your invitation with a friend!";
      state_.noticeUntil = Time::unscaledTime + kShareNoticeSeconds;
      return;
    }
    copied = how == 2;
  }
#else
  if (!dryRun && SDL_WasInit(SDL_INIT_VIDEO))
    copied = SDL_SetClipboardText(state_.lastShared.c_str()) == 0;
#endif
  state_.noticeText = copied || dryRun
                                 ? "Invitation copied to the clipboard - paste it to a friend!"
                                 : "Share this: " + text;
  state_.noticeUntil = Time::unscaledTime + kShareNoticeSeconds;
}

void System::quit() {
  if (Runtime* rt = Runtime::current()) rt->requestQuit();
}

}  // namespace zd
