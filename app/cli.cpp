/*
 * Turns the command line into one call: the words store, balance and records lead to their own
 * handlers, and everything else is read by CLI11 into the options for runGame. Number flags and
 * the window size are first kept as text and converted after the parse, each with its own range
 * check. A refused command line gives status 2 before any game starts; otherwise the status is
 * that of the handler, of CLI11 for help and version, or of the game.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/balance.h"
#include "app/data_dir.h"
#include "app/frame_log.h"
#include "app/game_app.h"
#include "app/number_args.h"
#include "app/options.h"
#include "app/records_command.h"
#include "app/store_command.h"
#include "game/menus/constids.h"
#include "platform/core/printable.h"

namespace zd::app {

namespace {

// "1280x720" -> width and height; false when malformed or out of range.
bool parseWindowSize(const std::string& s, int& w, int& h) {
  // Splits at the first 'x', so "1280x720" gives "1280" and "720", and each side must lie within
  // 64 to 16384. w and h change only when both are good.
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  const auto pw = parseWhole(std::string_view(s).substr(0, x), 64, 16384);
  const auto ph = parseWhole(std::string_view(s).substr(x + 1), 64, 16384);
  if (!pw || !ph) return false;
  w = static_cast<int>(*pw);
  h = static_cast<int>(*ph);
  return true;
}

// The numeric flags, taken as text so nothing is wrapped, clamped or read as hex on the way.
struct NumberFlags {
  // An empty optional means that the flag was not given, and the default in RunOptions then stays.
  std::optional<std::string> frames, seconds, fps, seed, level, untilLevel;
};

// False with one line on stderr at the first value that is not what its flag wants.
bool readNumbers(const NumberFlags& n, RunOptions& o) {
  // text refers into n and the setters write to o, so a row is good only during this call.
  struct Whole {
    const char* flag;
    const std::optional<std::string>& text;
    std::uint64_t lo, hi;
    std::function<void(std::uint64_t)> set;
  };
  // The rows are checked in this order, so of several bad values the first one here is reported. A
  // new whole-number flag needs a row here, a field in NumberFlags and an option in runMain.
  const Whole wholes[] = {
      {"--frames", n.frames, 0, static_cast<std::uint64_t>(std::numeric_limits<long>::max()),
       [&](std::uint64_t v) { o.frames = static_cast<long>(v); }},
      {"--fps", n.fps, 1, 1000, [&](std::uint64_t v) { o.fps = static_cast<int>(v); }},
      {"--seed", n.seed, 0, std::numeric_limits<std::uint64_t>::max(),
       [&](std::uint64_t v) {
         // Without seedGiven the game would replace the seed by one from the clock; with it,
         // --seed 0 is a seed like any other.
         o.seed = v;
         o.seedGiven = true;
       }},
      {"--level", n.level, 0, 1000, [&](std::uint64_t v) { o.level = static_cast<int>(v); }},
      {"--until-level", n.untilLevel, 0, 20,
       [&](std::uint64_t v) { o.untilLevel = static_cast<int>(v); }},
  };
  for (const Whole& w : wholes) {
    if (!w.text) continue;
    if (const auto v = parseWhole(*w.text, w.lo, w.hi)) {
      w.set(*v);
    } else {
      // Rows before this one have already changed o, so the caller must not go on with it after
      // false.
      std::fprintf(stderr, "%s\n", wantsWhole("zandrivo", w.flag, w.lo, w.hi, *w.text).c_str());
      return false;
    }
  }
  // Kept out of the table because it has its own parser and no upper limit to report.
  if (n.seconds) {
    const auto v = parseSeconds(*n.seconds);
    if (!v) {
      std::fprintf(stderr, "zandrivo: --seconds wants a number of seconds, 0 or more (got '%s')\n",
                   printable(*n.seconds).c_str());
      return false;
    }
    o.seconds = *v;
  }
  return true;
}

// zandrivo store dump|get KEY|set KEY VALUE|delete KEY [--data-dir DIR]
// Parsed by hand: a value such as -5 must reach `set` as a value, never as an option.
int runStore(int argc, char** argv) {
  std::vector<std::string> args;
  std::string dir;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // May stand before, between or after the words of the command; when it is given twice the last
    // one counts.
    if (a == "--data-dir") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zandrivo store: --data-dir needs a directory\n");
        return 2;
      }
      dir = argv[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=", so "--data-dir=/tmp/x" leaves "/tmp/x". With nothing
      // after the '=' dir is empty, which counts as not given.
      dir = a.substr(11);
    } else if (a == "--help" || a == "-h") {
      std::puts("Usage: zandrivo store dump|get KEY|set KEY VALUE|delete KEY [--data-dir DIR]");
      return 0;
    } else {
      // Unknown options land here too, as plain words for runStoreCommand to judge.
      args.push_back(a);
    }
  }
  // The same directory the game would use, so the command edits what the game plays with.
  return runStoreCommand(args, resolveDataDir(dir));
}

}  // namespace

// A tool's word counts only as the first argument; anywhere else it goes to CLI11 like other text.
int runMain(int argc, char** argv) {
  // Comes first so that the log's "main" time is taken before any parsing.
  FrameLog::begin();
  if (argc >= 2 && std::string(argv[1]) == "store") return runStore(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "balance") return runBalance(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "records")
    return runRecordsCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);

  CLI::App cli{"Zandrivo: football penalties and foot tennis on one ladder of levels.\n"
               "Also: zandrivo store dump|get KEY|set KEY VALUE|delete KEY [--data-dir DIR]\n"
               "      zandrivo records [--data-dir DIR]\n"
               "      zandrivo balance --runs N [--jobs J] [--levels A-B] [--out DIR] [--pilot P]",
               "zandrivo"};
  cli.set_version_flag("--version", std::string("zandrivo ") + Constids::VERSION);
  // The options below are bound to these variables by reference and filled during the parse, so
  // they must outlive it.
  RunOptions o;
  std::string window;
  NumberFlags numbers;

  cli.add_flag("--headless", o.headless, "Run without a window or sound, at a fixed frame time");
  cli.add_option("--data-dir", o.dataDir,
                 "Where progress.db lives (default: $XDG_DATA_HOME/zandrivo)");
  cli.add_option("--scene", o.scene, "The first scene (default: MainMenu)");
  cli.add_option("--frames", numbers.frames, "Stop after N frames");
  cli.add_option("--seconds", numbers.seconds, "Stop after S seconds of real play time");
  cli.add_option("--fps", numbers.fps, "Headless frame rate, 1 to 1000 (default 60)");
  cli.add_option("--seed", numbers.seed, "Seed of the random numbers (default: from the clock)");
  cli.add_option("--log", o.logFile, "Write the diagnostic log to FILE ('-' for standard output)");
  cli.add_option("--window", window, "Window size WxH (default 1280x720)");
  cli.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame (windowed runs)");
  // A value outside the list fails the parse. When the ads choice is empty, the game takes the one
  // from the settings.
  cli.add_option("--ads", o.ads,
                 "Offline ads: quiet (no ads; rewarded videos give their reward at once), or "
                 "fill, nofill, random to try the ad flow (default: the settings' choice, quiet)")
      ->check(CLI::IsMember({"quiet", "fill", "nofill", "random"}));
  cli.add_option("--level", numbers.level,
                 "Start level N directly, counted from 0 (the game's LEVEL N+1; it must be "
                 "unlocked)");
  cli.add_flag("--until-end", o.untilEnd, "Stop when the match is won or lost; print the result");
  cli.add_flag("--autoplay", o.autoplay, "Let the pilot play as a person would");
  cli.add_option("--pilot", o.pilot,
                 "With --autoplay: expert (default) or novice, who sees only the screen, "
                 "reacts late and walks with the keys")
      ->check(CLI::IsMember({"expert", "novice"}));
  cli.add_option("--until-level", numbers.untilLevel,
                 "With --autoplay: stop once level N (from 0) is unlocked, after that match's "
                 "line");
  cli.add_option("--record", o.record, "Record the input of this run to FILE");
  cli.add_option("--replay", o.replay, "Replay recorded input from FILE (headless)");
  cli.add_option("--dump-store", o.dumpStore, "At the end, write the store as key=value lines");

  // CLI11 also throws for --help and --version. Those types derive from CLI::Error, so the general
  // handler must stay last, or asking for help would end with status 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::Success& e) {  // --version
    return cli.exit(e);
  } catch (const CLI::Error& e) {
    // Printed here rather than through cli.exit, so that a bad command line gives one line and
    // status 2, as the tools do.
    std::fprintf(stderr, "zandrivo: %s (see --help)\n", printable(e.what()).c_str());
    return 2;
  }

  // A default scene and the same name typed by the user look alike in o.scene; only the count
  // tells them apart.
  o.sceneGiven = cli.count("--scene") > 0;
  if (!readNumbers(numbers, o)) return 2;
  // Without the flag window is empty and would be refused, so it is parsed only when given.
  if (cli.count("--window") && !parseWindowSize(window, o.windowWidth, o.windowHeight)) {
    std::fprintf(stderr, "zandrivo: --window wants WxH, e.g. 1280x720 (got '%s')\n",
                 printable(window).c_str());
    return 2;
  }
  return runGame(o);
}

}  // namespace zd::app
