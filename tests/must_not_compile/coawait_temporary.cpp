// A co_await operand must hold no temporary with a destructor (GCC 12 destroys it twice; see
// platform/scene/task.h). Without ZD_CASE this file shows the named forms that replace them.
#include "platform/scene/task.h"

namespace zd {

struct Probe {
  Task child();
  Task run();
};

Task Probe::run() {
  int frames = 0;
#if ZD_CASE == 1
  co_await waitUntil([frames] { return frames > 2; });
#elif ZD_CASE == 2
  co_await child();
#else
  auto ready = [frames] { return frames > 2; };
  co_await waitUntil(ready);
  Task c = child();
  co_await c;
#endif
}

}  // namespace zd
