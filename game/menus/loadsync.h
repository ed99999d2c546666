#pragma once
// The loading screen's controller: loads the next scene in the background and shows how far
// it has got on a fill bar. The loaded scene replaces the open ones when it is ready.
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

struct AsyncLoad;
class UiImage;

class loadsync : public Component {
 public:
  static constexpr const char* kNoScene = "Enter Scene Name";

  bool loadScene = false;            // the progress task has been started
  std::string levelName = kNoScene;  // the scene to load
  UiImage* sliderBar = nullptr;      // the progress bar
  std::shared_ptr<AsyncLoad> async;  // the load started at scene start

  void awake() override;
  void start() override;
  void update() override;

  Task LoadNewScene();
  // The bar for a load progress: a progress of 0.9 or more (all built) shows a full bar.
  static float barFill(float loadProgress);
};

}  // namespace zd
