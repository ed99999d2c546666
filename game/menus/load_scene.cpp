/*
 * Passes the given name straight to the current runtime's scene loader.
 */
#include "game/menus/load_scene.h"

#include "platform/scene/runtime.h"

namespace zd {

void LoadScene::LoadSceneName(const std::string& sceneName) {
  Runtime::current()->scenes().loadScene(sceneName);
}

}  // namespace zd
