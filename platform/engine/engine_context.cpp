/*
 * Holds the single EngineContext in a function-local static and hands out references to its parts
 * through free accessor functions. It is built on the first call to engine(), so static references
 * such as Time::deltaTime can bind to it during static initialization, whatever order that runs
 * in.
 */
#include "platform/engine/engine_context.h"

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace zd {

EngineContext& engine() {
  static EngineContext context;
  return context;
}

void EngineContext::reset() {
  // Assigning into the members keeps their addresses, so references bound to them, such as
  // Input::state, stay valid.
  time = {};
  screen = {};
  input = {};
  render = {};
  physics = {};
  system = {};
  ads.fill = AdState{}.fill;
  log.capturing = false;
  log.captured.clear();
}

TimeState& timeState() { return engine().time; }
ScreenState& screenState() { return engine().screen; }
InputState& inputState() { return engine().input; }
RenderLook& renderLook() { return engine().render; }
PhysicsSettings& physicsSettings() { return engine().physics; }
SystemState& systemState() { return engine().system; }
AdState& adState() { return engine().ads; }
LogState& logState() { return engine().log; }
AssetStore& assetStore() { return engine().assets; }
std::vector<Camera*>& cameraList() { return engine().cameras; }
WindowHooks& windowHooks() { return engine().window; }
UiHooks& uiHooks() { return engine().ui; }
Runtime*& runningRuntime() { return engine().runtime; }

EngineContext& Runtime::context() { return engine(); }

unsigned& activityCounter() { return engine().activityChanges; }
unsigned& freedCounter() { return engine().objectsFreed; }

}  // namespace zd
