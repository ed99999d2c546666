/*
 * Holds one process-wide GameSettings and moves it between the settings file, the window, the
 * audio and the ads. load() resets it, parses the file and remembers the path; each setter then
 * changes the value, applies it where something must follow, and calls save(), which rewrites the
 * whole file. Window changes are skipped while no presenter is bound, and nothing is written while
 * the path is empty. load() itself applies nothing: bindWindow() and applyAudio() do that
 * afterwards.
 */
#include "platform/settings/settings.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ads/offline_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/printable.h"
#include "platform/input/sdl_input.h"
#include "platform/render/presenter.h"

namespace zd {

namespace {

// Dropping '\r' lets files with CRLF line ends parse like those with plain newlines.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The whole text is one decimal integer within [lo, hi].
bool parseInt(std::string_view s, int lo, int hi, int& out) {
  int v = 0;
  // from_chars stops at the first character it cannot use, so "80%" parses as 80 but fails the end
  // test. Overflow comes back in ec, and out stays untouched on every failure.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseBool(std::string_view s, bool& out) {
  if (s == "1" || s == "true" || s == "on" || s == "yes") {
    out = true;
    return true;
  }
  if (s == "0" || s == "false" || s == "off" || s == "no") {
    out = false;
    return true;
  }
  return false;
}

bool windowFullscreen(Presenter* p) {
  // SDL's desktop flag includes the plain fullscreen bit, so either kind of full screen counts.
  return p && p->window() && (SDL_GetWindowFlags(p->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace

GameSettings& Settings::current() {
  static GameSettings s;
  return s;
}

// Starts from the defaults and overwrites a field only when its value is valid. With repeated keys
// the last valid line wins: volume=30 followed by volume=200 leaves 30.
SettingsRead Settings::parse(std::string_view text, const std::string& fileName) {
  SettingsRead r;
  int lineNo = 0;
  int unshown = 0;
  // Captures lineNo by reference, so each message names the line being read. With 25 bad lines the
  // result is 20 messages and one closing line that counts the other 5.
  auto warn = [&](const std::string& what) {
    if (r.warnings.size() < kMaxWarnings)
      r.warnings.push_back(fileName + ":" + std::to_string(lineNo) + ": " + what);
    else
      ++unshown;
  };
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
  while (!text.empty()) {
    ++lineNo;
    const auto nl = text.find('\n');
    std::string_view line = trim(text.substr(0, nl));
    // Without a newline this was the last line, and the emptied text ends the loop.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (line.empty() || line.front() == '#') continue;
    // Only the first '=' splits the line; later ones belong to the value.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      warn("not a key=value line; skipped");
      continue;
    }
    const std::string_view key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    GameSettings& s = r.settings;
    bool ok = true;
    if (key == "volume") {
      ok = parseInt(value, 0, 100, s.volume);
    } else if (key == "music_volume") {
      ok = parseInt(value, 0, 100, s.musicVolume);
    } else if (key == "effects_volume") {
      ok = parseInt(value, 0, 100, s.effectsVolume);
    } else if (key == "muted") {
      ok = parseBool(value, s.muted);
    } else if (key == "fullscreen") {
      ok = parseBool(value, s.fullscreen);
    } else if (key == "vsync") {
      ok = parseBool(value, s.vsync);
    } else if (key == "frame_cap") {
      // Parsed into a local because parseInt accepts 0 to 500, and a value such as 20 must still
      // fail the minimum before it reaches the settings.
      int cap = 0;
      ok = parseInt(value, 0, GameSettings::kMaxCap, cap) &&
           (cap == 0 || cap >= GameSettings::kMinCap);
      if (ok) s.frameCap = cap;
    } else if (key == "pause_on_focus_loss") {
      ok = parseBool(value, s.pauseOnFocusLoss);
    } else if (key == "ads") {
      auto fill = parseAdFill(value);
      ok = fill.has_value();
      if (ok) s.ads = *fill;
    } else {
      // The key comes straight from the file, so it is cut to 40 bytes and made printable before
      // it is shown.
      warn("unknown setting '" + printable(key.substr(0, 40)) + "'; skipped");
      continue;
    }
    if (!ok) warn("bad value for '" + std::string(key) + "'; the default stays");
  }
  if (unshown > 0)
    r.warnings.push_back(fileName + ": " + std::to_string(unshown) + " more bad line" +
                         (unshown == 1 ? "" : "s") + " skipped");
  return r;
}

// Keys and values must stay readable by parse(). A new setting needs a line here and a branch
// there, or the next save drops it. Unknown keys and hand-written comments do not survive a
// rewrite either.
std::string Settings::format(const GameSettings& s) {
  std::ostringstream o;
  o << "# Zandrivo settings; the game rewrites this file when they change.\n"
    << "volume=" << s.volume << "\n"
    << "music_volume=" << s.musicVolume << "\n"
    << "effects_volume=" << s.effectsVolume << "\n"
    << "muted=" << (s.muted ? 1 : 0) << "\n"
    << "fullscreen=" << (s.fullscreen ? 1 : 0) << "\n"
    << "vsync=" << (s.vsync ? 1 : 0) << "\n"
    << "frame_cap=" << s.frameCap << "\n"
    << "pause_on_focus_loss=" << (s.pauseOnFocusLoss ? 1 : 0) << "\n"
    << "ads=" << adFillName(s.ads) << "\n";
  return o.str();
}

const GameSettings& Settings::load(const std::string& configDir) {
  // Reset first, so a second load cannot keep values from an earlier file.
  current() = GameSettings{};
  path_.clear();
  if (configDir.empty()) return current();
  path_ = (std::filesystem::path(configDir) / kFileName).string();
  // Non-blocking, so a FIFO in the file's place cannot hang the start; only a regular file is read.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // path_ stays set here, so a later save() can create a missing file.
  if (fd < 0) return current();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    std::fprintf(stderr, "zandrivo: %s is not a regular file; playing with the default settings\n",
                 printable(path_).c_str());
    path_.clear();  // and never replace whatever it is
    return current();
  }
  // A settings file is a few lines; anything this big is not one.
  constexpr std::size_t kMaxBytes = 64 * 1024;
  std::string buf(kMaxBytes, '\0');
  std::size_t got = 0;
  // read() may return less than asked, so it repeats until the end of the file, an error or a full
  // buffer. Bytes past the limit are not parsed.
  while (got < kMaxBytes) {
    const ssize_t n = ::read(fd, buf.data() + got, kMaxBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  buf.resize(got);
  SettingsRead r = parse(buf, path_);
  for (const std::string& w : r.warnings) std::fprintf(stderr, "zandrivo: %s\n", w.c_str());
  current() = r.settings;
  return current();
}

bool Settings::save() {
  // Settings kept in memory only: returns false without a message.
  if (path_.empty()) return false;
  const std::filesystem::path file(path_);
  std::error_code ec;
  // The error is not tested here, since a missing directory makes the open below fail and is
  // reported there.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside and renamed over, so a crash never leaves half a file.
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << format(current());
    // Flushed before the test, so a write error still held back by the buffer shows up in the
    // stream state.
    out.flush();
    if (!out) {
      std::fprintf(stderr, "zandrivo: cannot write the settings to %s\n", path_.c_str());
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    // Printed before the cleanup, because remove() overwrites ec.
    std::fprintf(stderr, "zandrivo: cannot write the settings to %s: %s\n", path_.c_str(),
                 ec.message().c_str());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

void Settings::bindWindow(Presenter* presenter) {
  window_ = presenter;
  if (!presenter) return;
  // The presenter can only flip its state, so it is called just when window and setting differ.
  if (windowFullscreen(presenter) != current().fullscreen) presenter->toggleFullscreen();
  presenter->setVsync(current().vsync);
  SdlInput::onToggleFullscreen = [] { toggleFullscreen(); };
}

void Settings::unbindWindow() {
  if (window_) SdlInput::onToggleFullscreen = nullptr;
  window_ = nullptr;
}

void Settings::setVolume(int percent) {
  current().volume = std::clamp(percent, 0, 100);
  applyAudio();
  save();
}

void Settings::setMusicVolume(int percent) {
  current().musicVolume = std::clamp(percent, 0, 100);
  applyAudio();
  save();
}

void Settings::setEffectsVolume(int percent) {
  current().effectsVolume = std::clamp(percent, 0, 100);
  applyAudio();
  save();
}

void Settings::setMuted(bool on) {
  current().muted = on;
  applyAudio();
  save();
}

void Settings::setFullscreen(bool on) {
  current().fullscreen = on;
  // When the window already has the wanted state, a toggle would undo it.
  if (window_ && windowFullscreen(window_) != on) window_->toggleFullscreen();
  save();
}

void Settings::setVsync(bool on) {
  current().vsync = on;
  if (window_) window_->setVsync(on);
  save();
}

void Settings::setFrameCap(int fps) {
  // Clamps where parse() rejects: 10 becomes 30 and 900 becomes 500, while zero or less means no
  // cap.
  current().frameCap = fps <= 0 ? 0 : std::clamp(fps, GameSettings::kMinCap, GameSettings::kMaxCap);
  save();
}

void Settings::setPauseOnFocusLoss(bool on) {
  current().pauseOnFocusLoss = on;
  save();
}

void Settings::setAds(AdFill fill) {
  current().ads = fill;
  // The provider keeps its own copy of the fill, so both must change together.
  OfflineAds::fill = fill;
  save();
}

// Turns percentages into factors, 80 into 0.8. Music and effects are passed without the master
// multiplied in: 60 goes out as 0.6, not 0.48.
void Settings::applyAudio() {
  Audio::setMasterVolume(static_cast<float>(current().volume) / 100.0f);
  Audio::setMusicVolume(static_cast<float>(current().musicVolume) / 100.0f);
  Audio::setEffectsVolume(static_cast<float>(current().effectsVolume) / 100.0f);
  Audio::setMuted(current().muted);
}

double Settings::minFrameSeconds() {
  return current().frameCap > 0 ? 1.0 / current().frameCap : 0.0;
}

// Counts from the frame's start, so work already done shortens the sleep. At a cap of 50 a frame
// lasts 20 ms, and 12 ms of work leaves 8 to sleep; a frame that overran returns at once.
void Settings::capFrame(std::chrono::steady_clock::time_point frameStart) {
  const double s = minFrameSeconds();
  if (s <= 0) return;
  std::this_thread::sleep_until(frameStart +
                                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(s)));
}

void Settings::resetForTests() {
  current() = GameSettings{};
  // With no path, setters called by a test write no file.
  path_.clear();
  window_ = nullptr;
}

}  // namespace zd
