#pragma once
// Cameras that frame what they are about: a figure at the end of a match, wherever the match
// left it, and a goal's net that would cover the view with its grid from inside the goal.
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/character_model.h"
#include "platform/render/mesh_renderer.h"

namespace zd {

// A part of the screen, as fractions of its width and height from the bottom-left corner.
struct ScreenArea {
  float left = 0, bottom = 0, right = 1, top = 1;
};

// Aims `cam` along -`from` (`from` points from the figure towards the camera) and stands it
// where a figure of `height` and of horizontal reach `radius` about the vertical through
// `centre` fills `fill` of `area`, its centre in the area's middle. An orbit that turns the
// camera about that vertical keeps the figure there.
void frameFigure(Camera& cam, Vec3 centre, float height, float radius, Vec3 from,
                 ScreenArea area, float fill);

// When `view` is switched on, stands it before `figure` as the figure is at that moment:
// `side` (world, from the figure towards the camera) turned by `sweepStart` degrees about the
// vertical, `elevation` degrees above the figure's middle. After that it only carries the
// camera along when the figure moves, and leaves the turning to whatever turns it (an orbit
// about the figure), until the view is switched off and on again.
class FrameOnSwitch : public Component {
 public:
  Camera* view = nullptr;
  CharacterModel* figure = nullptr;
  Vec3 side{0, 0, 1};
  float sweepStart = 0;
  float elevation = 12;
  float fill = 0.85f;
  // Where on the screen the figure goes (what a popup leaves free); the whole screen if unset.
  std::function<ScreenArea()> area;

  void lateUpdate() override;

 private:
  bool framed_ = false;
  Vec3 followed_;
};

// Stops drawing `parts` while the main camera stands inside the world box [min, max], and
// draws them again when it leaves. Parts hidden by someone else stay as they are.
class HideFromInside : public Component {
 public:
  std::vector<Object*> parts;
  Vec3 min, max;

  void lateUpdate() override;
  void onDisable() override;

 private:
  void show();
  std::vector<Object*> hidden_;
};

}  // namespace zd
