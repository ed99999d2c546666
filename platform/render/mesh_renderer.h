#pragma once
// What an object looks like. Pure data; the GL renderer draws it, headless runs ignore it.
#include <vector>

#include "platform/render/color.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace zd {

// Unit meshes, each filling the unit cube around the origin: box 1x1x1, sphere of diameter 1,
// capsule and cylinder 1 tall along y and 1 across (a stretched capsule keeps round ends),
// plane 1x1 in x-z facing up, quad 1x1 in x-y facing -z (towards a camera looking along +z).
// Planes and quads show both sides. Scale them with `size`.
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::Box;
  Material* material = nullptr;  // shared; changing it shows on every user
  Vec3 offset;                   // local
  Vec3 size{1, 1, 1};            // local size of the unit mesh before the object's scale
  Vec2 uvScale{1, 1};            // texture repeats
  bool castShadow = false;       // a soft blob under the object
};

class Camera;
std::vector<Camera*>& cameraList();  // the engine context's enabled cameras

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background = Color::rgb(90, 150, 220);
  int depth = 0;  // the highest enabled camera draws the scene
  // The width/height ratio the view is framed for. On a narrower screen (4:3, portrait) the
  // vertical angle opens until the sides are in view again (up to 100 degrees); 0 keeps it.
  float framedAspect = 0;

  // The main camera: the enabled camera of highest depth in the open scenes.
  static Camera* main();
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;  // aspect of Screen
  float shownFieldOfView() const;  // vertical degrees on this screen, after framedAspect
  // Pixels, origin bottom left; z is the distance in front of the camera.
  Vec3 worldToScreenPoint(Vec3 world) const;
  // The inverse: pixel (x, y) at depth z (distance along the view axis) to a world point.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  struct Ray {
    Vec3 origin;
    Vec3 direction;
  };
  Ray screenPointToRay(Vec3 screen) const;

  void onEnable() override;
  void onDisable() override;
  static inline std::vector<Camera*>& all = cameraList();

 private:
  // Cameras in existence: the list has room for all of them, so one switched on mid-match
  // (the orbit at the whistle) needs no heap.
  static inline std::size_t made_ = 0;
};

// One directional light: the object's forward is the direction light travels.
class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;
  float ambient = 0.35f;
};

// A fading ribbon behind a moving object. time 0 hides it.
class Trail : public Component {
 public:
  Trail();
  float time = 0.4f;
  float width = 0.15f;
  Color color{1, 1, 1, 0.6f};
  void clear() { points.clear(); }
  void lateUpdate() override;
  struct Point {
    Vec3 pos;
    double t;
  };
  std::vector<Point> points;
};

}  // namespace zd
