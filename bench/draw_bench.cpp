// Frame time of the windowed renderer. At 1280x720: a pitch with a few hundred primitives,
// people, a ball with its trail, and optionally a full screen of UI on top. At 1920x1080: the
// game's own football match, played by the pilot through the app's session, beside an empty
// window that only clears and swaps (the floor). Run it under Xvfb
// (xvfb-run -a -s "-screen 0 1920x1080x24"); without a display it reports a skip.
//   --screenshot FILE   saves the last frame of the scene-only run
//   --pixel-light       light per pixel on a software rasteriser too (its old way)
//   --frame-log FILE    the football match's frames, one line each: match, frame, wall ms,
//                       CPU ms of all threads, time scale, main camera and where it stands
//   --rss match|empty   instead of benchmarks: a football match at 1280x720, or an empty GL
//                       window of that size, then prints this process's resident memory
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/store_command.h"

#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/render/assets.h"
#include "platform/render/character_model.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/presenter.h"
#include "platform/render/procedural.h"
#include "platform/render/render_settings.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_overlay.h"

namespace zd {
namespace {

std::string gScreenshot;
std::string gFrameLog;

MeshRenderer* prim(Scene& s, const char* name, MeshKind kind, Vec3 pos, Vec3 size, Material* m,
                   bool shadow = false) {
  Object& o = s.createObject(name);
  o.setPosition(pos);
  auto* mr = o.addComponent<MeshRenderer>();
  mr->mesh = kind;
  mr->size = size;
  mr->material = m;
  mr->castShadow = shadow;
  return mr;
}

Material& colour(const std::string& name, Color c, Texture* tex = nullptr) {
  Material& m = Assets::material(name);
  m.color = c;
  m.mainTexture = tex;
  return m;
}

void buildPitch(Scene& s) {
  Texture& grassTex = Assets::texture("bench.grass");
  if (!grassTex.width)
    procedural::grass(grassTex, Color::rgb(92, 170, 70), Color::rgb(70, 140, 52), 6);
  Texture& netTex = Assets::texture("bench.net");
  if (!netTex.width) procedural::net(netTex, Color::rgb(245, 245, 245), 16, 0.1f);
  Texture& ballTex = Assets::texture("bench.ball");
  if (!ballTex.width) procedural::checker(ballTex, Color::white(), Color::rgb(30, 30, 30), 6, 128);
  Texture& boardTex = Assets::texture("bench.board");
  if (!boardTex.width)
    procedural::stripes(boardTex, Color::rgb(250, 200, 0), Color::rgb(20, 60, 160), 6);
  Texture& shirtTex = Assets::texture("bench.shirt");
  if (!shirtTex.width) {
    // A whole kit, as the game's skins are: shirt, sleeves, shorts and socks in one texture.
    procedural::KitLook kit;
    kit.shirt = kit.sleeves = kit.socks = Color::rgb(200, 30, 40);
    kit.second = kit.trim = kit.numberColor = Color::white();
    kit.shorts = Color::rgb(30, 30, 40);
    kit.pattern = procedural::KitPattern::Stripes;
    kit.number = 10;
    procedural::kit(shirtTex, kit);
  }
  Texture& skyTex = Assets::texture("bench.sky");
  if (!skyTex.width)
    procedural::skyGradient(skyTex, Color::rgb(70, 130, 210), Color::rgb(200, 225, 245));

  Object& camObj = s.createObject("Main Camera");
  camObj.setPosition({0, 1.7f, -6});
  camObj.lookAt({0, 1.4f, 11});
  auto* cam = camObj.addComponent<Camera>();
  cam->fieldOfView = 55;
  cam->background = Color::rgb(200, 225, 245);
  Object& sun = s.createObject("Sun");
  sun.setEulerAngles({48, -35, 0});
  sun.addComponent<Light>();

  Material& sky = colour("bench.skymat", Color::white(), &skyTex);
  sky.unlit = true;
  prim(s, "sky", MeshKind::Quad, {0, 22, 70}, {260, 60, 1}, &sky);

  auto* pitch = prim(s, "pitch", MeshKind::Plane, {0, 0, 10}, {90, 1, 70},
                     &colour("bench.grassmat", Color::white(), &grassTex));
  pitch->uvScale = {6, 5};

  // The goal: posts, bar and the net.
  Material& white = colour("bench.white", Color::rgb(245, 245, 245));
  prim(s, "postL", MeshKind::Cylinder, {-3.66f, 1.22f, 11}, {0.12f, 2.44f, 0.12f}, &white);
  prim(s, "postR", MeshKind::Cylinder, {3.66f, 1.22f, 11}, {0.12f, 2.44f, 0.12f}, &white);
  Object& bar = s.createObject("bar");
  bar.setPosition({0, 2.44f, 11});
  bar.setEulerAngles({0, 0, 90});
  auto* barMr = bar.addComponent<MeshRenderer>();
  barMr->mesh = MeshKind::Cylinder;
  barMr->size = {0.12f, 7.44f, 0.12f};
  barMr->material = &white;
  Material& net = colour("bench.netmat", Color::white(), &netTex);
  net.transparent = true;
  prim(s, "netBack", MeshKind::Quad, {0, 1.22f, 13}, {7.32f, 2.44f, 1}, &net)->uvScale = {6, 2};
  Object& roof = s.createObject("netTop");
  roof.setPosition({0, 2.44f, 12});
  roof.setEulerAngles({90, 0, 0});
  auto* roofMr = roof.addComponent<MeshRenderer>();
  roofMr->mesh = MeshKind::Quad;
  roofMr->size = {7.32f, 2, 1};
  roofMr->material = &net;
  roofMr->uvScale = {6, 2};

  // Advertising boards and a crowd of a few hundred shapes.
  Material& board = colour("bench.boardmat", Color::white(), &boardTex);
  for (int i = -5; i <= 5; ++i)
    prim(s, "board", MeshKind::Box, {i * 4.2f, 0.5f, 19}, {4, 1, 0.2f}, &board)->uvScale = {2, 1};
  const Color crowd[] = {Color::rgb(200, 40, 40),  Color::rgb(40, 80, 200),
                         Color::rgb(240, 200, 40), Color::rgb(240, 240, 240),
                         Color::rgb(40, 160, 80),  Color::rgb(120, 60, 160)};
  Material* crowdMat[6];
  for (int i = 0; i < 6; ++i) crowdMat[i] = &colour("bench.crowd" + std::to_string(i), crowd[i]);
  Material& stand = colour("bench.stand", Color::rgb(120, 124, 135));
  for (int row = 0; row < 5; ++row) {
    prim(s, "stand", MeshKind::Box, {0, 1.2f + row * 0.8f, 22 + row * 1.2f}, {46, 0.8f, 1.2f},
         &stand);
    for (int i = 0; i < 56; ++i) {
      float x = -22 + i * 0.8f + (row % 2) * 0.4f;
      Vec3 base{x, 1.6f + row * 0.8f, 22 + row * 1.2f};
      Material* m = crowdMat[(i * 7 + row * 3) % 6];
      prim(s, "fan", MeshKind::Capsule, base + Vec3{0, 0.35f, 0}, {0.45f, 0.7f, 0.35f}, m);
      if (i % 2 == 0)
        prim(s, "head", MeshKind::Sphere, base + Vec3{0, 0.85f, 0}, {0.26f, 0.26f, 0.26f},
             &colour("bench.face", Color::rgb(220, 170, 130)));
    }
  }
  Material& cone = colour("bench.cone", Color::rgb(255, 120, 20));
  for (int i = 0; i < 12; ++i)
    prim(s, "cone", MeshKind::Cylinder, {-12 + i * 2.2f, 0.2f, 2}, {0.3f, 0.4f, 0.3f}, &cone, true);

  // People: a kicker in front of the ball, the keeper, and a few around.
  Material& shirt = colour("bench.shirtmat", Color::white(), &shirtTex);
  Material& keeperShirt = colour("bench.keeper", Color::rgb(40, 200, 90));
  Material& gloves = colour("bench.gloves", Color::rgb(240, 240, 240));
  struct Person {
    Vec3 pos;
    float yaw;
    Pose pose;
    Material* shirt;
  };
  const Person people[] = {{{-0.6f, 0, -1.4f}, 20, Pose::Kick, &shirt},
                           {{0, 0, 10.4f}, 180, Pose::DiveLeft, &keeperShirt},
                           {{-6, 0, 5}, 150, Pose::Run, &shirt},
                           {{5, 0, 4}, 210, Pose::Celebrate, &shirt},
                           {{8, 0, 8}, 200, Pose::Sad, &keeperShirt},
                           {{-9, 0, 9}, 160, Pose::Select, &shirt}};
  int n = 0;
  for (const Person& p : people) {
    Object& o = s.createObject("person" + std::to_string(n));
    o.setPosition(p.pos);
    o.setEulerAngles({0, p.yaw, 0});
    auto* anim = o.addComponent<Animator>();
    anim->states = {{"idle", Pose::Idle}, {"act", p.pose}};
    anim->defaultState = "act";
    anim->loopStates = {"act"};
    anim->stateLength = 0.9f;
    auto* model = o.addComponent<CharacterModel>();
    model->skin = p.shirt;
    model->number = p.shirt == &shirt ? 0 : n;  // the red shirts carry their number already
    if (p.shirt == &keeperShirt) model->gloves = &gloves;
    ++n;
  }

  // The ball in flight, with its trail.
  Object& ball = s.createObject("Ball");
  ball.setPosition({0, 0.11f, 0});
  auto* bm = ball.addComponent<MeshRenderer>();
  bm->mesh = MeshKind::Sphere;
  bm->size = {0.22f, 0.22f, 0.22f};
  bm->material = &colour("bench.ballmat", Color::white(), &ballTex);
  bm->castShadow = true;
  auto* trail = ball.addComponent<Trail>();
  trail->time = 0.6f;
  trail->width = 0.18f;
}

// A screen of UI over the match: score bar, buttons, a fill bar and a popup.
void buildUi(Scene& s) {
  Object& layerObj = s.createObject("Canvas");
  layerObj.addComponent<UiLayer>();
  auto add = [&](const char* name) -> Object& { return s.createObject(name, &layerObj); };
  auto* bar = add("TopBar").addComponent<UiImage>();
  bar->rect = {0, 0, 1, 0.1f};
  bar->color = Color(0, 0, 0, 0.45f);
  auto* score = add("Score").addComponent<UiText>();
  score->rect = {0.35f, 0.01f, 0.3f, 0.08f};
  score->text = "2 - 1";
  auto* tries = add("Tries").addComponent<UiText>();
  tries->rect = {0.02f, 0.01f, 0.3f, 0.08f};
  tries->text = "Tries 11";
  tries->align = TextAlign::Left;
  auto* fill = add("Power").addComponent<UiImage>();
  fill->rect = {0.3f, 0.9f, 0.4f, 0.04f};
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0.6f;
  fill->color = Color::rgb(255, 196, 0);
  fill->cornerRadius = 0.5f;
  auto* popup = add("Popup").addComponent<UiImage>();
  popup->rect = {0.3f, 0.25f, 0.4f, 0.5f};
  popup->color = Color(0.1f, 0.12f, 0.2f, 0.85f);
  popup->cornerRadius = 0.08f;
  auto* title = add("Objective").addComponent<UiText>();
  title->rect = {0.3f, 0.28f, 0.4f, 0.1f};
  title->text = "Shoot the Ball and Score 2 Times...";
  for (int i = 0; i < 4; ++i) {
    auto* b = add(("Button" + std::to_string(i)).c_str()).addComponent<UiButton>();
    b->rect = {0.36f, 0.4f + i * 0.08f, 0.28f, 0.065f};
    b->label = i == 0 ? "Play" : i == 1 ? "Restart" : i == 2 ? "Menu" : "Shop";
  }
}

// CPU seconds of the whole process, the rasteriser's threads included: the frame's work, which
// (unlike its wall time) hardly depends on what else the machine is doing.
double processCpu() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_utime.tv_sec + r.ru_utime.tv_usec * 1e-6 + r.ru_stime.tv_sec +
         r.ru_stime.tv_usec * 1e-6;
}

double threadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * (v.size() - 1))];
}

void drawFrames(benchmark::State& state, bool withUi) {
  Runtime rt;
  Presenter presenter;
  UiModule ui;
  UiOverlay overlay(&ui);
  WindowOptions o;
  o.vsync = false;
  o.title = "draw bench";
  if (!presenter.open(o)) {
    state.SkipWithError("no GL 3.3 window");
    return;
  }
  if (withUi) {
    presenter.addOverlay(&overlay);
    rt.addModule(&ui);
  }
  rt.addModule(&presenter);
  rt.scenes().registerScene("Bench", [withUi](Scene& s) {
    buildPitch(s);
    if (withUi) buildUi(s);
  });
  rt.scenes().loadScene("Bench");
  Object* ball = nullptr;
  float t = 0;
  auto step = [&] {
    t += 1.0f / 60;
    if (!ball) ball = rt.scenes().find("Ball");
    // A curling shot towards the top corner, over and over.
    float k = std::fmod(t, 1.2f) / 1.2f;
    if (ball) ball->setPosition({2.8f * k * k, 0.11f + 2.2f * k * (1.4f - k), 11.5f * k});
    rt.frame(1.0f / 60);
  };
  for (int i = 0; i < 20; ++i) step();  // uploads and the first poses

  std::vector<double> ms;
  ms.reserve(300);
  int calls = 0, tris = 0;
  const double cpu0 = processCpu();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    step();
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  if (const DrawStats* st = presenter.lastStats()) {
    calls = st->drawCalls;
    tris = st->triangles;
  }
  state.counters["cpu_ms"] = (processCpu() - cpu0) * 1000 / static_cast<double>(ms.size());
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p95_ms"] = percentile(ms, 0.95);
  state.counters["max_ms"] = percentile(ms, 1.0);
  state.counters["draw_calls"] = calls;
  state.counters["triangles"] = tris;
  if (!withUi && !gScreenshot.empty()) presenter.saveScreenshot(gScreenshot);
  rt.shutdown();
  presenter.close();
}

void BM_DrawScene(benchmark::State& state) { drawFrames(state, false); }
void BM_DrawSceneAndUi(benchmark::State& state) { drawFrames(state, true); }

BENCHMARK(BM_DrawScene)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSceneAndUi)->Iterations(300)->Unit(benchmark::kMillisecond);

// A data and a config directory of their own: every level open, no vsync, no frame cap, no
// sound, whatever the user's own settings say.
struct SessionDirs {
  std::string root, data;
  SessionDirs() {
    char tmpl[] = "/tmp/zd-draw-bench-XXXXXX";
    root = mkdtemp(tmpl) ? tmpl : "/tmp";
    data = root + "/data";
    std::filesystem::create_directories(root + "/config/zandrivo");
    std::ofstream(root + "/config/zandrivo/settings.ini")
        << "vsync=0\nframe_cap=0\nvolume=0\npause_on_focus_loss=0\n";
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    std::ostringstream quiet;
    app::runStoreCommand({"set", "SavedQuest", "20"}, data, quiet, quiet);
  }
  ~SessionDirs() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

app::RunOptions matchOptions(const SessionDirs& dirs, int level, int w, int h,
                             std::uint64_t seed) {
  app::RunOptions o;
  o.dataDir = dirs.data;
  o.level = level;
  o.autoplay = true;
  o.untilEnd = true;
  o.seed = seed;
  o.seedGiven = true;
  o.windowWidth = w;
  o.windowHeight = h;
  o.ads = "quiet";
  return o;
}

// Frames from the build of the scene on (its uploads and first poses) are left out.
constexpr int kSettleFrames = 30;

// Whole frames of the app's football match (input, rules, physics, drawing, swap) at
// 1920x1080, one match per iteration with its own seed, until it is won or lost. The frames'
// own work besides drawing is a few microseconds, so this is the drawing.
void BM_FootballMatch1080(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  SessionDirs dirs;
  std::vector<double> ms, p99s;
  double mainMs = 0, allMs = 0;
  std::uint64_t seed = 1;
  std::FILE* log = gFrameLog.empty() ? nullptr : std::fopen(gFrameLog.c_str(), "w");
  if (log) std::fputs("match frame ms cpu_ms time_scale camera x y z\n", log);
  for (auto _ : state) {
    app::GameSession session(matchOptions(dirs, static_cast<int>(state.range(0)), 1920, 1080,
                                          seed++));
    if (session.start() >= 0 || !session.windowed()) {
      state.SkipWithError("the match did not open in a window");
      return;
    }
    std::vector<double> mine;
    for (int frame = 0;; ++frame) {
      const double main0 = threadCpu(), all0 = processCpu();
      auto t0 = std::chrono::steady_clock::now();
      if (!session.step()) break;
      auto t1 = std::chrono::steady_clock::now();
      if (frame >= kSettleFrames) {
        const double wall = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double all = (processCpu() - all0) * 1000;
        mine.push_back(wall);
        mainMs += (threadCpu() - main0) * 1000;
        allMs += all;
        if (log) {
          const Camera* cam = Camera::main();
          const Vec3 p = cam ? cam->object().position() : Vec3{};
          std::fprintf(log, "%llu %d %.3f %.3f %.2f %s %.2f %.2f %.2f\n",
                       static_cast<unsigned long long>(seed - 1), frame, wall, all,
                       Time::timeScale, cam ? cam->object().name.c_str() : "-", p.x, p.y, p.z);
        }
      }
    }
    session.finish();
    if (!mine.empty()) p99s.push_back(percentile(mine, 0.99));
    ms.insert(ms.end(), mine.begin(), mine.end());
  }
  if (log) std::fclose(log);
  if (ms.empty()) {
    state.SkipWithError("no frames of play");
    return;
  }
  state.counters["cpu_ms"] = allMs / static_cast<double>(ms.size());
  // The thread that runs the frame also sets up and bins every triangle and copies the picture
  // to the window; the rasteriser's threads shade.
  state.counters["main_thread_cpu_ms"] = mainMs / static_cast<double>(ms.size());
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["best_match_p99_ms"] = *std::min_element(p99s.begin(), p99s.end());
  state.counters["max_ms"] = percentile(ms, 1.0);
}

// The floor at 1920x1080: the presenter with nothing to draw clears and swaps.
void BM_EmptyWindow1080(benchmark::State& state) {
  Presenter presenter;
  WindowOptions o;
  o.vsync = false;
  o.width = 1920;
  o.height = 1080;
  o.title = "draw bench";
  if (!presenter.open(o)) {
    state.SkipWithError("no GL 3.3 window");
    return;
  }
  for (int i = 0; i < 10; ++i) presenter.draw();
  std::vector<double> ms;
  const double cpu0 = processCpu();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    presenter.draw();
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  state.counters["cpu_ms"] = (processCpu() - cpu0) * 1000 / static_cast<double>(ms.size());
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  presenter.close();
}

BENCHMARK(BM_FootballMatch1080)->Arg(5)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyWindow1080)->Iterations(300)->Unit(benchmark::kMillisecond);

long statusKib(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(f, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::atol(line.c_str() + n + 1);
  return -1;
}

// Resident memory of this process after a football match at 1280x720 (the game's window
// size), or after as many frames of an empty GL window: the two lines scripts/bench compares.
int residentAfter(const std::string& what) {
  long frames = 0;
  if (what == "match") {
    SessionDirs dirs;
    app::GameSession session(matchOptions(dirs, 5, 1280, 720, 1));
    if (session.start() >= 0 || !session.windowed()) {
      std::fprintf(stderr, "draw_bench: the match did not open in a window\n");
      return 1;
    }
    while (session.step()) ++frames;
    std::printf("rss_kib %ld\nhwm_kib %ld\nframes %ld\n", statusKib("VmRSS"),
                statusKib("VmHWM"), frames);
    session.finish();
    return 0;
  }
  if (what == "empty") {
    Presenter presenter;
    WindowOptions o;
    o.vsync = false;
    o.title = "draw bench";
    if (!presenter.open(o)) return 1;
    for (; frames < 240; ++frames) presenter.draw();
    std::printf("rss_kib %ld\nhwm_kib %ld\nframes %ld\n", statusKib("VmRSS"),
                statusKib("VmHWM"), frames);
    presenter.close();
    return 0;
  }
  std::fprintf(stderr, "draw_bench: --rss takes match or empty\n");
  return 2;
}

}  // namespace
}  // namespace zd

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      zd::gScreenshot = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--rss") == 0 && i + 1 < argc) {
      if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "draw_bench: --rss needs a display\n");
        return 1;
      }
      return zd::residentAfter(argv[i + 1]);
    }
    if (std::strcmp(argv[i], "--frame-log") == 0 && i + 1 < argc) {
      zd::gFrameLog = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--pixel-light") == 0) {
      zd::RenderSettings::pixelLightOnSoftware = true;
      continue;
    }
    if (std::strcmp(argv[i], "--msaa") == 0 && i + 1 < argc) {
      zd::RenderSettings::msaaSamples = std::atoi(argv[++i]);
      zd::RenderSettings::msaaOnSoftware = true;
      continue;
    }
    args.push_back(argv[i]);
  }
  if (!std::getenv("DISPLAY")) {
    std::puts("draw_bench: skipped, no display (run it under xvfb-run)");
    return 0;
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
