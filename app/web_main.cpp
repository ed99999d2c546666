// The game in a web browser: the same session as the desktop's, its frames stepped from the
// browser's animation callback. Progress and settings live under the home folder, which
// web/pre.js keeps in IndexedDB; every frame that saved something has it copied there.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/settings/settings.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"

extern "C" void zd_web_link_helpers();  // app/web/library.js

namespace {

std::unique_ptr<zd::app::GameSession> session;
std::uint64_t savedTransactions = 0;
// The settings panel writes settings.ini at each change; a change means a copy is due.
zd::GameSettings savedSettings;

// The time our frame takes (the browser's compositing comes on top), for the figures.
struct FrameTimes {
  long frames = 0;
  double totalMs = 0, maxMs = 0;
} frameTimes;
bool firstFrameDone = false;

// The browser paces the frames, so the settings' vsync and frame cap choose how: vsync alone
// follows the display (requestAnimationFrame); a cap times the frames at it, and vsync off
// without one runs them as fast as the browser lets a page.
int pacedCap = -1;
bool pacedVsync = false;
void applyPacing() {
  const zd::GameSettings& s = zd::Settings::current();
  if (s.frameCap == pacedCap && s.vsync == pacedVsync) return;
  pacedCap = s.frameCap;
  pacedVsync = s.vsync;
  if (s.frameCap > 0)
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / s.frameCap);
  else if (s.vsync)
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  else
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
}

// The page's address asks for what the desktop's command line would: ?level=2&seed=7&log=-
bool parseArguments(int argc, char** argv, zd::app::RunOptions& o) {
  auto number = [](const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end != s && *end == '\0';
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long n = 0;
    if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--level" && value && number(value, n) && n >= 0 && n <= 1000) {
      o.level = static_cast<int>(n);
      ++i;
    } else if (a == "--seed" && value && number(value, n) && n >= 0) {
      o.seed = static_cast<std::uint64_t>(n);
      o.seedGiven = true;
      ++i;
    } else if (a == "--scene" && value) {
      o.scene = value;
      o.sceneGiven = true;
      ++i;
    } else if (a == "--ads" && value) {
      o.ads = value;
      ++i;
    } else if (a == "--log" && value) {
      o.logFile = "-";  // the browser's console; there is no other file to write
      ++i;
    } else {
      std::fprintf(stderr, "zandrivo: unknown or malformed argument '%s' in the address\n",
                   a.c_str());
      return false;
    }
  }
  return true;
}

// A page cannot start in full screen: the request would wait for the player's first tap and
// change the screen under it, so a page starts in its tab. And leaving full screen the
// browser's way (Escape) has to show in the settings too.
bool pageFullscreen() {
  EmscriptenFullscreenChangeEvent e{};
  return emscripten_get_fullscreen_status(&e) == EMSCRIPTEN_RESULT_SUCCESS && e.isFullscreen;
}
bool wasFullscreen = false;
void followFullscreen() {
  const bool now = pageFullscreen();
  if (wasFullscreen && !now && zd::Settings::current().fullscreen) zd::Settings::setFullscreen(false);
  wasFullscreen = now;
}

EM_JS(void, zd_web_sync, (), { if (Module.zdSync) Module.zdSync(); });
EM_JS(void, zd_web_first_frame, (), { if (Module.zdFirstFrame) Module.zdFirstFrame(); });
EM_JS(void, zd_web_started, (), { if (Module.zdStarted) Module.zdStarted(); });
EM_JS(void, zd_web_stopped, (int status), { if (Module.zdStopped) Module.zdStopped(status); });

void frame() {
  const double begin = emscripten_get_now();
  if (!session->step()) {
    emscripten_cancel_main_loop();
    const int status = session->finish();
    zd_web_sync();
    session.reset();
    zd_web_stopped(status);
    return;
  }
  followFullscreen();
  bool wrote = false;
  if (auto* sqlite = dynamic_cast<zd::SqliteStore*>(session->store())) {
    sqlite->betweenFrames();
    wrote = sqlite->transactions() != savedTransactions;
    savedTransactions = sqlite->transactions();
  }
  if (zd::Settings::current() != savedSettings) {
    savedSettings = zd::Settings::current();
    wrote = true;
  }
  if (wrote) zd_web_sync();
  applyPacing();
  const double ms = emscripten_get_now() - begin;
  if (!firstFrameDone) {
    firstFrameDone = true;
    zd_web_first_frame();
  }
  ++frameTimes.frames;
  frameTimes.totalMs += ms;
  if (ms > frameTimes.maxMs) frameTimes.maxMs = ms;
}

}  // namespace

// The console's equivalent of `zandrivo store get|set|delete|dump`, on the running game's store:
//   Module.ccall('zd_store', 'string', ['string', 'string', 'string'], ['set', 'SavedQuest', '5'])
extern "C" EMSCRIPTEN_KEEPALIVE const char* zd_store(const char* command, const char* key,
                                                     const char* value) {
  static std::string out;
  out.clear();
  zd::Store* store = session ? session->store() : nullptr;
  if (!store) return "error: the game is not running";
  const std::string c = command ? command : "";
  const std::string k = key ? key : "";
  if (c == "dump") {
    for (auto& [name, v] : store->all()) out += name + "=" + std::to_string(v) + "\n";
    return out.c_str();
  }
  if (k.empty()) return "error: no key";
  if (c == "get") {
    if (!store->hasKey(k)) return "";
    out = std::to_string(store->getInt(k));
    return out.c_str();
  }
  if (c == "set") {
    char* end = nullptr;
    const long v = value ? std::strtol(value, &end, 10) : 0;
    if (!value || end == value || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
      return "error: the value must be a whole number";
    store->setInt(k, static_cast<int>(v));
  } else if (c == "delete") {
    store->deleteKey(k);
  } else {
    return "error: the commands are dump, get, set and delete";
  }
  store->flush();
  zd_web_sync();
  return "ok";
}

// The page is being hidden or left (app/web/pre.js): whatever the store still holds goes to
// its file now, and the log into the main file, so the copy that follows has it all.
extern "C" EMSCRIPTEN_KEEPALIVE void zd_web_flush() {
  zd::Store* store = session ? session->store() : nullptr;
  if (!store) return;
  store->flush();
  if (auto* sqlite = dynamic_cast<zd::SqliteStore*>(store)) sqlite->betweenFrames();
}

// "frames mean_ms max_ms" since the last call, and starts counting afresh.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zd_frame_times() {
  static char out[96];
  std::snprintf(out, sizeof out, "%ld %.3f %.3f", frameTimes.frames,
                frameTimes.frames ? frameTimes.totalMs / static_cast<double>(frameTimes.frames) : 0.0,
                frameTimes.maxMs);
  frameTimes = FrameTimes{};
  return out;
}

int main(int argc, char** argv) {
  zd_web_link_helpers();
  zd::app::RunOptions o;
  if (!parseArguments(argc, argv, o)) return 2;
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS &&
      cssW >= 64 && cssH >= 64) {
    o.windowWidth = static_cast<int>(cssW);
    o.windowHeight = static_cast<int>(cssH);
  }
  session = std::make_unique<zd::app::GameSession>(o);
  session->pacedByHost = true;
  if (const int status = session->start(); status >= 0) {
    session.reset();
    zd_web_stopped(status);
    return status;
  }
  if (auto* sqlite = dynamic_cast<zd::SqliteStore*>(session->store()))
    savedTransactions = sqlite->transactions();
  if (zd::Settings::current().fullscreen) zd::Settings::setFullscreen(false);
  savedSettings = zd::Settings::current();
  zd_web_started();
  // Zero: the browser's animation callback sets the pace, until the settings say otherwise.
  // main returns; the session lives on.
  emscripten_set_main_loop(frame, 0, 0);
  applyPacing();
  return 0;
}
