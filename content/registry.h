#pragma once
#include "platform/scene/scene_manager.h"

namespace zd::content {

// Registers every scene of the game under its name ("MainMenu", "MainScene", ...).
void registerScenes(SceneManager& scenes);

}  // namespace zd::content
