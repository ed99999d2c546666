#include "app/game_app.h"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/data_dir.h"
#include "app/frame_log.h"
#include "app/match_summary.h"
#include "app/output_file.h"
#include "app/replay_io.h"
#include "app/stop_signals.h"
#include "content/registry.h"
#include "game/match/focus_pause.h"
#include "game/menus/mute_key.h"
#include "platform/settings/settings.h"
#include "pilot/pilot.h"
#include "pilot/pilot_random.h"
#include "game/levels/level_catalogue.h"
#include "game/match/match_outcome.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/offline_ads.h"
#include "platform/audio/audio.h"
#include "platform/audio/music.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input.h"
#include "platform/physics/bullet_world.h"
#include "platform/render/presenter.h"
#include "platform/render/texture_warmer.h"
#include "platform/scene/runtime.h"
#include "platform/store/sqlite_store.h"
#include "platform/system/system.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_overlay.h"

namespace zd::app {

namespace {

// A headless match that never ends still stops, after this much game time.
constexpr double kHeadlessSafetySeconds = 4 * 3600.0;

struct LogFile {
  std::FILE* file = nullptr;
  std::string path;
  ~LogFile() { close(); }
  // False, with one line on stderr, when a line did not reach the file.
  bool close() {
    if (!file) return true;
    int error = Log::fileError();
    Log::setFile(nullptr);
    errno = 0;
    const bool closed = file == stdout ? std::fflush(file) == 0 && !std::ferror(file)
                                       : std::fclose(file) == 0;
    if (!closed && error == 0) error = errno != 0 ? errno : EIO;
    file = nullptr;
    if (error == 0) return true;
    std::fprintf(stderr, "zandrivo: cannot write the log file %s: %s\n",
                 path == "-" ? "(standard output)" : printable(path).c_str(), std::strerror(error));
    return false;
  }
};

bool openLog(const std::string& path, LogFile& out) {
  if (path.empty()) return true;
  out.path = path;
  if (path == "-") {
    out.file = stdout;
  } else {
    out.file = std::fopen(path.c_str(), "w");
    if (!out.file) {
      std::fprintf(stderr, "zandrivo: cannot write the log file %s: %s\n",
                   printable(path).c_str(), std::strerror(errno));
      return false;
    }
  }
  Log::setFile(out.file);
  return true;
}

std::uint64_t clockSeed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

bool dumpStore(const Store& store, const std::string& path) {
  OutputFile f;
  if (f.open(path)) {
    for (auto& [k, v] : store.all()) f.write(k + "=" + std::to_string(v) + "\n");
    if (f.close()) return true;
  }
  std::fprintf(stderr, "zandrivo: cannot write the store dump %s: %s\n",
               path == "-" ? "(standard output)" : printable(path).c_str(), f.error().c_str());
  return false;
}

}  // namespace

// The run's state lives here, not on a stack: a browser returns from main and steps the frames
// from its animation callback.
struct GameSession::State {
  explicit State(const RunOptions& given) : o(given) {}
  RunOptions o;
  std::unique_ptr<ReplayPlayer> player;
  std::unique_ptr<Store> store;
  LogFile log;
  Runtime rt;
  bool windowed = false;
  Presenter presenter;
  TextureWarmer warmer{rt.scenes()};
  std::unique_ptr<SdlInput> live;
  ScriptedInput scripted;
  UiModule ui;
  UiOverlay overlay{&ui};
  OfflineAds ads;
  Pilot pilot{scripted};
  FocusPause focusPause;
  MuteKey muteKey;
  MusicModule music;
  Recorder recorder;
  float headlessDt = 1.0f / 60.0f;
  std::chrono::steady_clock::time_point last;
  long frames = 0;
  MatchOutcome outcome = MatchOutcome::None;
  bool ended = false, capped = false;

  int start();
  bool step(bool pacedByHost);
  int finish();
};

GameSession::GameSession(const RunOptions& options) : s_(std::make_unique<State>(options)) {}
GameSession::GameSession(const RunOptions& options, std::unique_ptr<Store> given)
    : GameSession(options) {
  s_->store = std::move(given);
}
GameSession::~GameSession() = default;

Store* GameSession::store() const { return s_->store.get(); }
bool GameSession::windowed() const { return s_->windowed; }
int GameSession::start() { return s_->start(); }
bool GameSession::step() { return s_->step(pacedByHost); }
int GameSession::finish() { return s_->finish(); }

int GameSession::State::start() {
  // A replay brings its own seed, first scene, level, ads and starting store, and runs
  // headless on a copy so the player's saves are never touched.
  if (!o.replay.empty()) {
    player = std::make_unique<ReplayPlayer>();
    if (!player->open(o.replay)) return 2;
    const Replay& replay = player->header();
    o.headless = true;
    o.autoplay = false;
    o.seed = replay.seed;
    o.seedGiven = true;
    o.scene = replay.scene;
    o.level = replay.level;
    o.ads = replay.ads;
    // The first scene is built before the first frame's input: give it the recorded size, as the
    // window had it, or its layout and log differ from the recording's.
    if (player->firstWidth() > 0) {
      o.windowWidth = player->firstWidth();
      o.windowHeight = player->firstHeight();
    }
  }
  if (!o.seedGiven) {
    o.seed = clockSeed();
    o.seedGiven = true;
  }

  // The store first: a second game on the same progress stops before it touches anything.
  if (player) {
    store = std::make_unique<MemoryStore>();
    for (auto& [k, v] : player->header().store) store->setInt(k, v);
    store->flush();
  } else if (!store) {
    bool inUse = false;
    store = openStore(dataDir(o.dataDir), {}, &inUse);
    if (!store) return 2;
  }

  if (!openLog(o.logFile, log)) return 2;
  Random::seed(o.seed);
  PilotRandom::seed(o.seed);
  rt.setStore(store.get());
  rt.setPhysics(std::make_unique<BulletWorld>());
  content::registerScenes(rt.scenes());

  std::string first = o.scene;
  if (o.level) {
    if (!hasLevelRow(progress::modeOfLevel(*o.level), *o.level)) {
      std::fprintf(stderr, "zandrivo: level %d does not exist (levels 0 to %d)\n", *o.level,
                   progress::kLastReachableLevel);
      return 2;
    }
    if (!progress::chooseLevel(*o.level)) {
      std::fprintf(stderr, "zandrivo: level %d is locked; the highest unlocked level is %d\n",
                   *o.level, store->getInt(progress::kSavedQuest));
      return 2;
    }
    first = "MainScene";
  }
  if (!rt.scenes().has(first)) {
    std::string known;
    for (auto& n : rt.scenes().names()) known += (known.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "zandrivo: unknown scene '%s' (scenes: %s)\n", first.c_str(),
                 known.c_str());
    return 2;
  }

  adSettings() = loadAdSettings(configDir());

  // Modules, in frame order: live events, the pilot's decisions, the scripted pointer, the UI's
  // claim on the pointer, the ads, then drawing.
  windowed = !o.headless;

  // The player's settings (sound, window, frame cap) apply to windowed play; headless runs and
  // replays keep the defaults so they run the same everywhere.
  Settings::load(windowed ? configDir() : std::string());
  // --ads wins; else the player's choice in the settings (quiet unless changed). What was used
  // goes into a recording, so its replay sees the same ads.
  if (o.ads.empty()) o.ads = adFillName(Settings::current().ads);
  OfflineAds::fill = parseAdFill(o.ads).value_or(AdFill::Quiet);
  if (windowed) {
    const GameSettings& settings = Settings::current();
    WindowOptions w;
    w.width = o.windowWidth;
    w.height = o.windowHeight;
    w.fullscreen = settings.fullscreen;
    w.vsync = settings.vsync;
    if (presenter.open(w)) {
      presenter.addOverlay(&overlay);
      Settings::bindWindow(&presenter);
      live = std::make_unique<SdlInput>();
      rt.addModule(live.get());
      rt.addModule(&focusPause);
    } else {
      std::fprintf(stderr, "zandrivo: no window could be opened; running headless\n");
      windowed = false;
    }
  }
  if (!windowed) {
    Screen::width = o.windowWidth;
    Screen::height = o.windowHeight;
  }
  // Nobody sits at a headless run to see a browser: links are logged, never opened.
  System::dryRun = !windowed;
  if (o.pilot == "novice") pilot.setTennisStyle(TennisStyle::Novice);
  if (o.autoplay) rt.addModule(&pilot);
  // --until-end prints its own line, with the points, when the run stops.
  if (o.untilEnd) pilot.menus().printSummaries = false;
  if (player) {
    rt.addModule(player.get());
  } else if (o.autoplay || !windowed) {
    rt.addModule(&scripted);
  }
  if (!o.record.empty()) {
    Replay header;
    header.seed = o.seed;
    header.scene = o.scene;
    header.level = o.level;
    header.ads = o.ads;
    header.store = store->all();
    if (!recorder.open(o.record, header)) return 2;
    rt.addModule(&recorder);
  }
  rt.addModule(&muteKey);
  rt.addModule(&ui);
  rt.addModule(&ads);
  rt.addModule(&music);
  if (windowed) {
    warmer.presenter = &presenter;
    rt.addModule(&warmer);
    rt.addModule(&presenter);
  }
  Audio::init(!windowed);
  Settings::applyAudio();

  rt.scenes().loadScene(first);
  FrameLog::mark("ready");

  headlessDt = 1.0f / static_cast<float>(o.fps);
  last = std::chrono::steady_clock::now();
  return -1;
}

bool GameSession::State::step(bool pacedByHost) {
  if (rt.quitRequested() || StopSignals::received()) return false;
  if (o.frames && frames >= *o.frames) return false;
  if (o.seconds && Time::unscaledTime >= *o.seconds - 1e-9) return false;
  // A replay plays to its own end; any other headless run stops at the cap, and says so.
  if (!windowed && !player && Time::unscaledTime > kHeadlessSafetySeconds) {
    capped = true;
    return false;
  }
  if (player && !player->advance()) return false;
  float dt = player ? player->dt() : headlessDt;
  auto frameStart = std::chrono::steady_clock::now();
  if (windowed) {
    dt = std::chrono::duration<float>(frameStart - last).count();
    last = frameStart;
  }
  rt.frame(dt);
  ++frames;
  FrameLog::frame(frames, rt.scenes());
  if (windowed && !pacedByHost) Settings::capFrame(frameStart);
  if (o.untilEnd) {
    outcome = matchOutcome(rt.scenes());
    if (outcome != MatchOutcome::None) {
      ended = true;
      return false;
    }
  }
  if (o.untilLevel && store->getInt(progress::kSavedQuest) >= *o.untilLevel) {
    // The win that reached the level shows its result in this very frame: its line too.
    if (o.autoplay) pilot.menus().reportNow();
    return false;
  }
  return true;
}

int GameSession::State::finish() {

  // Every output asked for is checked; one that did not get written fails the run (status 1).
  bool written = true;
  if (!o.screenshot.empty()) {
    if (!windowed) {
      std::fprintf(stderr, "zandrivo: --screenshot needs a window; none was taken\n");
    } else if (!presenter.saveScreenshot(o.screenshot)) {
      written = false;  // the presenter said why
    }
  }
  if (o.untilEnd) {
    std::printf("match: %s\n", ended ? outcomeName(outcome) : "unfinished");
    MatchSummary m = summariseMatch(rt.scenes());
    if (m.found)
      std::printf("level=%d mode=%s result=%s frames=%ld points=%d rival=%d\n", m.level,
                  m.football ? "football" : "tennis", ended ? outcomeName(outcome) : "unfinished",
                  frames, m.userPoints, m.botPoints);
  }
  if (!recorder.finish()) written = false;
  rt.shutdown();
  store->flush();
  // A replay damaged past its header has played up to the damaged line (the log holds those
  // frames); its store is not the replay's, so no dump is written for it.
  const bool damaged = player && player->failed();
  if (damaged) player->report("; the replay stopped there, after " + std::to_string(frames) +
                              " frames, and no store dump was written");
  if (capped)
    std::fprintf(stderr,
                 "zandrivo: stopped at the headless cap of %.0f hours of game time, after %ld "
                 "frames (give --frames or --seconds to stop sooner)\n",
                 kHeadlessSafetySeconds / 3600.0, frames);
  if (!damaged && !o.dumpStore.empty() && !dumpStore(*store, o.dumpStore)) written = false;
  if (!log.close()) written = false;
  // What went to standard output (--until-end's lines) must have got there too; a log or dump
  // to "-" has checked it already.
  errno = 0;
  if (o.logFile != "-" && o.dumpStore != "-" && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
    std::fprintf(stderr, "zandrivo: cannot write the standard output: %s\n",
                 std::strerror(errno != 0 ? errno : EIO));
    written = false;
  }
  FrameLog::end();
  Audio::shutdown();
  Settings::unbindWindow();
  presenter.close();
  if (damaged) return 2;
  return written && !capped ? 0 : 1;
}

int runGame(const RunOptions& options) { return runGame(options, nullptr); }

int runGame(const RunOptions& options, std::unique_ptr<Store> store) {
  int status = 0;
  {
    StopSignals stop;
    GameSession session(options, std::move(store));
    status = session.start();
    if (status < 0) {
      while (session.step()) {
      }
      status = session.finish();
    }
  }
  // The session has closed its store: saved and checkpointed, as on a normal quit.
  StopSignals::endByIt();
  return status;
}

}  // namespace zd::app
