#include "app/cli.h"

#include <cstdio>

namespace zd::app {

int runMain(int, char**) {
  std::puts("zandrivo");
  return 0;
}

}  // namespace zd::app
