#pragma once
// Adds a scene to the open ones in the background and hides a loading overlay once it is in.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class loadingscene : public Component {
 public:
  Object* loadobj = nullptr;                   // the overlay hidden when loading ends
  std::string levelName = "Enter Scene Name";  // the scene to add

  void start() override;
  Task load();
};

}  // namespace zd
