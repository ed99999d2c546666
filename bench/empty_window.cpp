// The reference for the game's first windowed frame: the same presenter opens the same window
// and draws a scene holding only a camera, with the frame log on (ZD_FRAME_LOG=FILE), so
// scripts/bench can set the game's first menu frame beside the cost of any first frame.
#include "app/frame_log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/presenter.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

int main() {
  using namespace zd;
  app::FrameLog::begin();
  Runtime rt;
  Presenter presenter;
  if (!presenter.open(WindowOptions{})) return 1;
  rt.addModule(&presenter);
  rt.scenes().registerScene("Empty", [](Scene& s) {
    Object& cam = s.createObject("Camera");
    cam.setPosition({0, 1, -5});
    cam.addComponent<Camera>();
  });
  rt.scenes().loadScene("Empty");
  app::FrameLog::mark("ready");
  for (long i = 1; i <= 3; ++i) {
    rt.frame(1.0f / 60);
    app::FrameLog::frame(i, rt.scenes());
  }
  app::FrameLog::end();
  rt.shutdown();
  presenter.close();
  return 0;
}
