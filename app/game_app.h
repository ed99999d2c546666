#pragma once
#include "app/options.h"

namespace zd::app {

// Builds the runtime with its modules, runs the frames until a stop condition, saves, and
// returns the exit status (2 for a bad request such as a locked level).
int runGame(const RunOptions& options);

}  // namespace zd::app
