#include "content/football_set.h"

namespace zd::content {

Object& buildFootballSet(Scene& scene, GameManager*) {
  Object& root = scene.createObject("FootballSet");
  root.setActive(false);
  return root;
}

}  // namespace zd::content
