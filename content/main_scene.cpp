#include "content/main_scene.h"

#include "content/football_set.h"
#include "content/tennis_set.h"

namespace zd::content {

std::vector<SceneStep> mainSceneSteps() {
  return {
      [](Scene& s) { buildFootballSet(s, nullptr); },
      [](Scene& s) { buildTennisSet(s, nullptr); },
  };
}

}  // namespace zd::content
