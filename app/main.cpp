/*
 * Hands the arguments to runMain and exits with its status.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return zd::app::runMain(argc, argv); }
