#pragma once
// The engine's state in one place (a folder of its own: it includes from every other one): time,
// screen, input, render look, physics settings, the asset registry, the log's sinks, the system
// functions' memory, ad fill and the hooks of the window and the UI. The runtime drives it and
// hands it out (Runtime::context()); the old names (Time::deltaTime, Screen::width, Input::state,
// ...) are references into it, so the code that reads them reads the same. Every default is written
// once, in the state structs.
#include <vector>

#include "platform/ads/offline_ads.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/physics/physics.h"
#include "platform/render/assets.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"

namespace zd {

class Runtime;

struct EngineContext {
  TimeState time;
  ScreenState screen;
  InputState input;
  RenderLook render;
  PhysicsSettings physics;
  SystemState system;
  AdState ads;
  LogState log;
  AssetStore assets;             // textures and materials live for the program
  std::vector<Camera*> cameras;  // the enabled cameras, as they switch on
  WindowHooks window;
  UiHooks ui;
  Runtime* runtime = nullptr;    // the one running frames
  unsigned activityChanges = 0;  // bumped whenever an object switches on or off or goes
  unsigned objectsFreed = 0;     // bumped whenever an object is freed

  // Back to the defaults, for tests: time, screen, input, render look, physics, system, ad
  // fill and an empty log capture (the log's file and hook stay). What live objects hold
  // (assets, cameras, the running runtime and ad provider, the window's hooks) stays too.
  void reset();
};

// The one context of the process.
EngineContext& engine();

}  // namespace zd
