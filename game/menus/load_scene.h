#pragma once
// A button action that opens a scene by name.
#include <string>

#include "platform/scene/component.h"

namespace zd {

class LoadScene : public Component {
 public:
  void LoadSceneName(const std::string& sceneName);
};

}  // namespace zd
