#include "content/registry.h"

#include "content/main_scene.h"

namespace zd::content {

void registerScenes(SceneManager& scenes) {
  scenes.registerScene("MainScene", mainSceneSteps());
}

}  // namespace zd::content
