#pragma once
// Everything the command line can ask of a run.
#include <cstdint>
#include <optional>
#include <string>

namespace zd::app {

struct RunOptions {
  bool headless = false;
  std::string dataDir;          // empty: the default data directory
  std::string scene = "MainMenu";
  bool sceneGiven = false;
  std::optional<long> frames;   // stop after this many frames
  std::optional<double> seconds;  // stop after this much game time (unscaled)
  int fps = 60;                 // headless frame rate
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string logFile;          // "-" is standard output
  int windowWidth = 1280;
  int windowHeight = 720;
  std::string screenshot;       // PNG of the last frame
  std::string ads;              // quiet | fill | nofill | random; empty: the settings' choice
  std::optional<int> level;     // start this level directly
  bool untilEnd = false;
  bool autoplay = false;
  std::string pilot = "expert";  // expert | novice: who plays foot tennis under --autoplay
  std::optional<int> untilLevel;
  std::string record;     // write the run's input here
  std::string replay;     // play this recorded input back (headless)
  std::string dumpStore;  // write the store as key=value lines at the end
};

}  // namespace zd::app
