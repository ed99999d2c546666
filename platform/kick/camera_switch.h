#pragma once
#include "platform/kick/camera_manager.h"

namespace zd {

// The camera switch: the goalkeeper-mode switch picks the back view, otherwise the front.
class CameraSwitch : public Component {
 public:
  CameraManager* manager = nullptr;
  void setGoalkeeperMode(bool on);
  bool goalkeeperMode() const { return mode_; }
  void showFront();
  void showBack();

 private:
  bool mode_ = false;
};

}  // namespace zd
