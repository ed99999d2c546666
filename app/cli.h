#pragma once

namespace zd::app {

// Parses the command line and runs the game or a tool; returns the exit status.
int runMain(int argc, char** argv);

}  // namespace zd::app
