#pragma once
// What each fuzz target does with one input. The fuzzers (fuzz/*.cpp) abort when a check returns
// a complaint; tests/reliability/fuzz_regressions_test.cpp feeds the kept inputs through the same
// checks in the normal build. Each check returns "" when the input was handled soundly.
//
// Beyond "does not crash", every check holds the parser to a property a caller relies on: what it
// accepts reads back the same after writing it out again, and what it refuses changes nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli.h"
#include "app/store_command.h"
#include "platform/settings/settings.h"
#include "platform/ads/ad_settings.h"
#include "platform/input/replay.h"
#include "platform/store/sqlite_store.h"

namespace zd::fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Pieces of the input between NUL bytes (arguments cannot hold a NUL anyway).
inline std::vector<std::string> splitArgs(std::string_view in, std::size_t max) {
  std::vector<std::string> out;
  while (out.size() < max) {
    auto nul = in.find('\0');
    out.emplace_back(in.substr(0, nul));
    if (nul == std::string_view::npos) break;
    in.remove_prefix(nul + 1);
  }
  return out;
}

// A scratch directory for targets that touch files; also the working directory and home of the
// command line target, so nothing it writes lands anywhere else.
inline const std::string& scratchDir() {
  // Never destroyed: the exit handler that removes the directory runs after static destructors.
  static const std::string& dir = *[] {
    auto* path = new std::string(
        (std::filesystem::temp_directory_path() / "zd-fuzz-XXXXXX").string());
    if (!mkdtemp(path->data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchDir(), ec);
    });
    return path;
  }();
  return dir;
}

// Empties the scratch directory now and then, so a long run does not fill it with files.
inline void tidyScratch(int every) {
  static int runs = 0;
  if (++runs % every != 0) return;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(scratchDir(), ec))
    std::filesystem::remove_all(e.path(), ec);
}

// --- replays ---------------------------------------------------------------------------------

inline std::string writeReplay(const Replay& r) {
  std::string s = formatReplayHeader(r);
  int w = 0, h = 0;
  for (const ReplayFrame& f : r.frames) {
    if (f.width != w || f.height != h) {
      w = f.width;
      h = f.height;
      s += "size " + std::to_string(w) + " " + std::to_string(h) + "\n";
    }
    s += formatFrameLine(f) + "\n";
    for (const std::string& p : f.presses) s += "press " + p + "\n";
  }
  return s + "end\n";
}

inline bool sameFrame(const ReplayFrame& a, const ReplayFrame& b) {
  const InputState &x = a.input, &y = b.input;
  return a.dt == b.dt && a.width == b.width && a.height == b.height && a.presses == b.presses &&
         x.pointerDown == y.pointerDown && x.pointerHeld == y.pointerHeld &&
         x.pointerUp == y.pointerUp && x.pointer.x == y.pointer.x && x.pointer.y == y.pointer.y &&
         x.keyDown == y.keyDown && x.keyHeld == y.keyHeld && x.keyUp == y.keyUp &&
         x.horizontal == y.horizontal && x.vertical == y.vertical;
}

inline std::string checkReplay(std::string_view input) {
  std::string error;
  auto r = parseReplay(std::string(input), &error);
  if (!r) {
    // "LINE: reason", so the player can find the line.
    std::size_t digits = error.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || error.compare(digits, 2, ": ") != 0)
      return "refusal without a line number: " + error;
    return "";
  }
  if (r->level && (*r->level < 0 || *r->level > 1000)) return "level out of range";
  for (const ReplayFrame& f : r->frames) {
    if (!(f.dt >= 0 && f.dt <= 10)) return "frame time out of range";
    if (f.width < 16 || f.height < 16 || f.width > 16384 || f.height > 16384)
      return "screen size out of range";
    if (!(f.input.horizontal >= -1 && f.input.horizontal <= 1) ||
        !(f.input.vertical >= -1 && f.input.vertical <= 1))
      return "axis out of range";
  }
  // What was accepted must read back the same once written out.
  const std::string again = writeReplay(*r);
  auto back = parseReplay(again, &error);
  if (!back) return "accepted replay does not read back: " + error + "\n" + again;
  if (back->seed != r->seed || back->scene != r->scene || back->level != r->level ||
      back->ads != r->ads || back->store != r->store || back->frames.size() != r->frames.size())
    return "replay header changed on the way back";
  for (std::size_t i = 0; i < r->frames.size(); ++i)
    if (!sameFrame(r->frames[i], back->frames[i]))
      return "frame " + std::to_string(i) + " changed on the way back";
  return "";
}

// --- ads.ini ---------------------------------------------------------------------------------

inline std::string writeAdSettings(const AdSettings& s) {
  return "banner_interstitial_key=" + s.bannerInterstitialKey +
         "\nrewarded_game_id=" + s.rewardedGameId +
         "\nrequest_banner_app_id=" + s.requestBannerAppId +
         "\nrequest_banner_unit_id=" + s.requestBannerUnitId +
         "\nrequest_banner_test_device=" + s.requestBannerTestDevice +
         "\nscene_interstitial_placement=" + s.sceneInterstitialPlacement + "\n";
}

inline std::string checkAdSettings(std::string_view input) {
  const AdSettingsRead r = parseAdSettings(input, "ads.ini");
  const AdSettings& s = r.settings;
  // The warnings are capped (20 lines, one "further problems" line, one for a long file).
  if (r.warnings.size() > 22) return "too many warnings";
  const std::string fields[] = {s.bannerInterstitialKey,   s.rewardedGameId,
                                s.requestBannerAppId,      s.requestBannerUnitId,
                                s.requestBannerTestDevice, s.sceneInterstitialPlacement};
  for (const std::string& w : r.warnings) {
    if (w.rfind("ads.ini:", 0) != 0) return "warning without the file name: " + w;
    for (unsigned char c : w)
      if (c < 0x20 || c >= 0x7f) return "warning carries raw bytes of the file: " + w;
    // An identifier must never reach the terminal.
    for (const std::string& f : fields)
      if (w.find(f) != std::string::npos) return "warning shows an identifier: " + w;
  }
  const AdSettingsRead back = parseAdSettings(writeAdSettings(s), "ads.ini");
  if (!(back.settings == s)) return "accepted settings do not read back the same";
  if (!back.warnings.empty()) return "accepted settings warn when read back: " + back.warnings[0];
  return "";
}

// --- settings.ini ----------------------------------------------------------------------------

inline std::string checkSettings(std::string_view input) {
  const SettingsRead r = Settings::parse(input, "settings.ini");
  const GameSettings& s = r.settings;
  if (s.volume < 0 || s.volume > 100) return "volume out of range";
  if (s.frameCap != 0 && (s.frameCap < GameSettings::kMinCap || s.frameCap > GameSettings::kMaxCap))
    return "frame cap out of range";
  for (const std::string& w : r.warnings) {
    if (w.rfind("settings.ini:", 0) != 0) return "warning without the file name: " + w;
    // One line each on the terminal, whatever the file holds.
    for (unsigned char c : w)
      if (c < 0x20 || c == 0x7f) return "warning carries a control character: " + w;
  }
  const SettingsRead back = Settings::parse(Settings::format(s), "settings.ini");
  if (!(back.settings == s)) return "settings do not read back the same";
  if (!back.warnings.empty()) return "written settings warn when read back: " + back.warnings[0];
  return "";
}

// --- the store command -----------------------------------------------------------------------

// A plain reading of "-2147483648" to "2147483647", written apart from the parser under test.
inline bool referenceStoreValue(std::string_view t, std::int64_t& out) {
  bool minus = !t.empty() && t[0] == '-';
  if (minus) t.remove_prefix(1);
  if (t.empty()) return false;
  std::int64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return false;
  }
  out = minus ? -v : v;
  return out >= INT32_MIN && out <= INT32_MAX;
}

inline std::string checkStoreValue(std::string_view input) {
  const auto got = app::parseStoreValue(input);
  std::int64_t want = 0;
  const bool valid = referenceStoreValue(input, want);
  if (got.has_value() != valid)
    return valid ? "a 32-bit decimal integer was refused" : "a malformed value was accepted";
  if (got && *got != want) return "read " + std::to_string(*got) + ", meant " + std::to_string(want);
  if (got && app::parseStoreValue(std::to_string(*got)) != got) return "value does not read back";
  return "";
}

// `zandrivo store ARGS...` against a scratch store: exit status 0, 1 or 2; a usage error (2)
// leaves the store as it was; a set or delete that succeeded is what get and dump show after.
inline std::string checkStoreCommand(std::string_view input) {
  tidyScratch(500);
  const std::string dir = scratchDir() + "/store";
  const std::vector<std::string> args = splitArgs(input, 6);
  const auto before = SqliteStore::readOnly(dir);
  if (!before) return "scratch store unreadable before the command";
  std::ostringstream out, err;
  const int rc = app::runStoreCommand(args, dir, out, err);
  if (rc != 0 && rc != 2) return "exit status " + std::to_string(rc) + ": " + err.str();
  const std::string e = err.str();
  if (rc == 2 && (e.empty() || e.find('\n') != e.size() - 1))
    return "a usage error is not exactly one line: " + e;
  const auto after = SqliteStore::readOnly(dir);
  if (!after) return "store unreadable after the command";
  if (rc == 2 && *after != *before) return "a refused command changed the store";
  if (rc != 0 || args.size() < 2 || (args[0] != "set" && args[0] != "delete")) return "";
  const std::string& key = args[1];
  std::ostringstream got, gotErr;
  if (app::runStoreCommand({"get", key}, dir, got, gotErr) != 0) return "get failed after a save";
  const auto value = args[0] == "set" ? app::parseStoreValue(args[2]) : std::optional<int>(0);
  if (got.str() != std::to_string(*value) + "\n") return "get shows " + got.str();
  std::ostringstream dump, dumpErr;
  app::runStoreCommand({"dump"}, dir, dump, dumpErr);
  const std::string lines = "\n" + dump.str();
  const bool listed = args[0] == "set"
                          ? lines.find("\n" + key + "=" + std::to_string(*value) + "\n") !=
                                std::string::npos
                          : lines.find("\n" + key + "=") != std::string::npos;
  if (listed != (args[0] == "set")) return "dump disagrees with the saved change";
  return "";
}

// --- the command line ------------------------------------------------------------------------

// The arguments a run gets: the input's words after ours, so the run never outlasts frame 0,
// stays headless and keeps its store in the scratch directory. A '/' in the input becomes '_',
// so every path it names is a file in the scratch directory. Help is left out (it only prints),
// and so is a word that could turn headless off ("--headless=0"): a window is not parsing.
inline std::vector<std::string> commandLine(std::string_view input) {
  std::vector<std::string> words = splitArgs(input, 24);
  for (std::string& w : words)
    for (char& c : w)
      if (c == '/') c = '_';
  std::vector<std::string> argv{"zandrivo"};
  const bool store = !words.empty() && words[0] == "store";
  if (!store) {
    for (const char* a : {"--frames", "0", "--headless", "--data-dir"}) argv.emplace_back(a);
    argv.push_back(scratchDir() + "/data");
  }
  for (std::string& w : words) {
    if (w == "-h" || w.rfind("--help", 0) == 0 || w.rfind("--headless", 0) == 0) continue;
    argv.push_back(std::move(w));
  }
  return argv;
}

// Home, config and data places and the working directory all point into the scratch directory
// while one command line runs, and come back afterwards (the regression test runs in-process).
class ScratchEnvironment {
 public:
  ScratchEnvironment() {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      saved_.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::error_code ec;
    cwd_ = std::filesystem::current_path(ec);
    const std::string& dir = scratchDir();
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/xdg-data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/xdg-config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok_ = chdir(dir.c_str()) == 0;
  }
  ~ScratchEnvironment() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
    std::error_code ec;
    if (!cwd_.empty()) std::filesystem::current_path(cwd_, ec);
  }
  bool ok() const { return ok_; }

 private:
  static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                           "SDL_AUDIODRIVER"};
  std::vector<std::optional<std::string>> saved_;
  std::filesystem::path cwd_;
  bool ok_ = false;
};

inline std::string checkCommandLine(std::string_view input) {
  ScratchEnvironment env;
  if (!env.ok()) return "cannot enter the scratch directory";
  tidyScratch(200);
  std::vector<std::string> args = commandLine(input);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = app::runMain(static_cast<int>(args.size()), argv.data());
  if (rc != 0 && rc != 1 && rc != 2) return "exit status " + std::to_string(rc);
  return "";
}

}  // namespace zd::fuzz
