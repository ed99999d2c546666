/*
 * Ties the name of each scene to the code that builds it: the steps made by mainSceneSteps() for
 * "MainScene", a builder function for the others.
 */
#include "content/registry.h"

#include "content/level_select.h"
#include "content/loading.h"
#include "content/main_menu.h"
#include "content/main_scene.h"
#include "content/selection.h"

namespace zd::content {

void registerScenes(SceneManager& scenes) {
  // mainSceneSteps() is called here, at registration, while the builders below are passed on
  // uncalled.
  scenes.registerScene("MainScene", mainSceneSteps());
  scenes.registerScene("MainMenu", buildMainMenu);
  scenes.registerScene("MenuBackdrop", buildMenuBackdrop);
  scenes.registerScene("CrazyLevelScene", buildLevelSelect);
  scenes.registerScene("Loading", buildLoading);
  scenes.registerScene("InAppPurchase", buildSelection);
  scenes.registerScene("AppIcon", buildAppIcon);
}

}  // namespace zd::content
