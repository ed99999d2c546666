#pragma once
// The loading screen "Loading": loads the match scene "MainScene" in the background while a
// bar follows the load.
//
// Names: the bar "LoadingBar" (its fill), texts "LoadingTitle", "LoadingPercent", "LoadingTip".
#include "platform/scene/scene.h"

namespace zd::content {

void buildLoading(Scene& scene);

}  // namespace zd::content
