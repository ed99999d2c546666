#include "content/tennis_set.h"

namespace zd::content {

Object& buildTennisSet(Scene& scene, GameManager*) {
  Object& root = scene.createObject("TennisSet");
  root.setActive(false);
  return root;
}

}  // namespace zd::content
