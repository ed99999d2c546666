#pragma once
// The player's settings: sound, window and the pause when the window loses focus. Kept in a
// file of their own, settings.ini in the config directory, as `key=value` lines:
//
//   volume=80                 0 to 100, the master over both below
//   music_volume=60           0 to 100
//   effects_volume=100        0 to 100
//   muted=0                   0 or 1
//   fullscreen=0              0 or 1
//   vsync=1                   0 or 1
//   frame_cap=0               frames per second; 0 for none, else 30 to 500
//   pause_on_focus_loss=1     0 or 1
//   ads=quiet                 offline ads: quiet, fill, nofill or random (--ads wins over it)
//
// Blank lines and lines starting with '#' are skipped; unknown keys, values out of range and
// malformed lines are skipped with a warning naming the file and line, and the rest still
// counts; past kMaxWarnings one line tells how many more were skipped. A leading UTF-8
// byte-order mark is skipped. Anything but a regular file in its place is left alone: one line,
// and the defaults in memory only. Not part of the progress store.
//
// The app wires it in (see the .cpp's notes): load() before the window opens, so the window
// starts full screen and with the saved vsync; bindWindow() once it is open; applyAudio() after
// the sound device; capFrame() after each windowed frame.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_fill.h"

namespace zd {

class Presenter;

struct GameSettings {
  int volume = 80;  // percent, the master
  int musicVolume = 60;     // percent of the master
  int effectsVolume = 100;  // percent of the master
  bool muted = false;
  bool fullscreen = false;
  bool vsync = true;
  int frameCap = 0;  // frames per second, 0 = none
  bool pauseOnFocusLoss = true;
  AdFill ads = AdFill::Quiet;

  static constexpr int kMinCap = 30;
  static constexpr int kMaxCap = 500;
  bool operator==(const GameSettings&) const = default;
};

struct SettingsRead {
  GameSettings settings;
  std::vector<std::string> warnings;  // "<file>:<line>: ..."
};

class Settings {
 public:
  static constexpr const char* kFileName = "settings.ini";
  static constexpr std::size_t kMaxWarnings = 20;
  // The frame caps the settings panel steps through.
  static constexpr int kCapSteps[] = {0, 30, 60, 120, 144, 240};

  static GameSettings& current();

  static SettingsRead parse(std::string_view text, const std::string& fileName);
  static std::string format(const GameSettings& s);

  // Reads <configDir>/settings.ini into current() and remembers where to save. A missing file
  // gives the defaults; warnings go to stderr. An empty dir keeps the settings in memory only.
  static const GameSettings& load(const std::string& configDir);
  // Writes current() (the directory is made when missing; the file is replaced whole). False,
  // with one line on stderr, when it cannot be written.
  static bool save();
  static const std::string& path() { return path_; }

  // The window, once open: full screen and vsync follow the settings from now on, and F11 or
  // Alt+Enter toggles full screen through here so the choice is remembered.
  static void bindWindow(Presenter* presenter);
  static void unbindWindow();

  // Changes made by the settings panel: each applies at once and saves.
  static void setVolume(int percent);
  static void setMusicVolume(int percent);
  static void setEffectsVolume(int percent);
  static void setMuted(bool on);
  static void setFullscreen(bool on);
  static void toggleFullscreen() { setFullscreen(!current().fullscreen); }
  static void setVsync(bool on);
  static void setFrameCap(int fps);
  static void setPauseOnFocusLoss(bool on);
  // Also sets the offline provider's fill at once.
  static void setAds(AdFill fill);

  static void applyAudio();
  // Sleeps out the rest of the frame when a cap is set (windowed frame loop).
  static void capFrame(std::chrono::steady_clock::time_point frameStart);
  static double minFrameSeconds();

  // Back to the defaults, no file, no window (tests).
  static void resetForTests();

 private:
  static inline std::string path_;
  static inline Presenter* window_ = nullptr;
};

}  // namespace zd
