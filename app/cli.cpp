#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "app/balance.h"
#include "app/data_dir.h"
#include "app/game_app.h"
#include "app/options.h"
#include "app/store_command.h"

namespace zd::app {

namespace {

// "1280x720" -> width and height; false when malformed or out of range.
bool parseWindowSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
  try {
    std::size_t a = 0, b = 0;
    int pw = std::stoi(s.substr(0, x), &a);
    int ph = std::stoi(s.substr(x + 1), &b);
    if (a != x || b != s.size() - x - 1) return false;
    if (pw < 64 || ph < 64 || pw > 16384 || ph > 16384) return false;
    w = pw;
    h = ph;
    return true;
  } catch (...) {
    return false;
  }
}

// zandrivo store dump|get KEY|set KEY VALUE|delete KEY [--data-dir DIR]
// Parsed by hand: a value such as -5 must reach `set` as a value, never as an option.
int runStore(int argc, char** argv) {
  std::vector<std::string> args;
  std::string dir;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--data-dir") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zandrivo store: --data-dir needs a directory\n");
        return 2;
      }
      dir = argv[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      dir = a.substr(11);
    } else if (a == "--help" || a == "-h") {
      std::puts("Usage: zandrivo store dump|get KEY|set KEY VALUE|delete KEY [--data-dir DIR]");
      return 0;
    } else {
      args.push_back(a);
    }
  }
  // The same directory the game would use, so the command edits what the game plays with.
  return runStoreCommand(args, resolveDataDir(dir));
}

}  // namespace

int runMain(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "store") return runStore(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "balance") return runBalance(argc, argv);

  CLI::App cli{"Zandrivo: football penalties and foot tennis on one ladder of levels.\n"
               "Also: zandrivo store dump|get KEY|set KEY VALUE|delete KEY [--data-dir DIR]\n"
               "      zandrivo balance --runs N [--jobs J] [--levels A-B] [--out DIR]",
               "zandrivo"};
  cli.set_version_flag("--version", "zandrivo 0.1.0");
  RunOptions o;
  std::string window;
  std::optional<std::uint64_t> seed;

  cli.add_flag("--headless", o.headless, "Run without a window or sound, at a fixed frame time");
  cli.add_option("--data-dir", o.dataDir,
                 "Where progress.db lives (default: $XDG_DATA_HOME/zandrivo)");
  cli.add_option("--scene", o.scene, "The first scene (default: MainMenu)");
  cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", o.seconds, "Stop after S seconds of real play time")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--fps", o.fps, "Headless frame rate (default 60)")->check(CLI::Range(1, 1000));
  cli.add_option("--seed", seed, "Seed of the random numbers (default: from the clock)");
  cli.add_option("--log", o.logFile, "Write the diagnostic log to FILE ('-' for standard output)");
  cli.add_option("--window", window, "Window size WxH (default 1280x720)");
  cli.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame (windowed runs)");
  cli.add_option("--ads", o.ads, "Offline ads: fill, nofill or random (default fill)")
      ->check(CLI::IsMember({"fill", "nofill", "random"}));
  cli.add_option("--level", o.level, "Start level N directly (it must be unlocked)")
      ->check(CLI::Range(0, 1000));
  cli.add_flag("--until-end", o.untilEnd, "Stop when the match is won or lost; print the result");
  cli.add_flag("--autoplay", o.autoplay, "Let the pilot play as a person would");
  cli.add_option("--until-level", o.untilLevel, "With --autoplay: stop once level N is unlocked")
      ->check(CLI::Range(0, 20));
  cli.add_option("--record", o.record, "Record the input of this run to FILE");
  cli.add_option("--replay", o.replay, "Replay recorded input from FILE (headless)");
  cli.add_option("--dump-store", o.dumpStore, "At the end, write the store as key=value lines");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::Error& e) {
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  o.sceneGiven = cli.count("--scene") > 0;
  if (seed) {
    o.seed = *seed;
    o.seedGiven = true;
  }
  if (!window.empty() && !parseWindowSize(window, o.windowWidth, o.windowHeight)) {
    std::fprintf(stderr, "zandrivo: --window wants WxH, e.g. 1280x720 (got '%s')\n",
                 window.c_str());
    return 2;
  }
  return runGame(o);
}

}  // namespace zd::app
