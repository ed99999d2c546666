#pragma once
// The level select "CrazyLevelScene": one tile per reachable level, in level order, over the
// menu backdrop.
//
// Names in the UI tree:
//   tiles    "LevelTile0" ... "LevelTile20" (setLevel with the tile's index), each with its
//            highlight "LevelTileGlowN"; the container "LevelTiles"
//   buttons  "BackButton" (to "MainMenu"), "AllLevelsButton" (the screen afresh),
//            "FirstLevelsButton" (FirstMode), "LaterLevelsButton" (SecondMode)
//   texts    "LevelProgressText"
#include "platform/scene/scene.h"

namespace zd::content {

void buildLevelSelect(Scene& scene);

}  // namespace zd::content
