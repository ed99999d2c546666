#pragma once
// A footballer drawn from primitives: a kit (shirt, sleeves, shorts and long socks), boots,
// a broad chest over a narrower waist, a face and a hair style, optionally a number on the
// back. The kit is the skin material's texture in procedural::kit's layout, so one material
// dresses the whole figure; shorts or socks given apart replace their part of the kit. Feet at the object's origin, facing
// its +z. Posed every drawn frame from the Animator on the same object (or `animator`);
// without one it idles, and it runs whenever the object moves along the ground.
// DiveLeft and DiveRight reach towards the character's own left (-x) and right (+x) with the
// limbs only; flying and rolling the body is the keeper's own job (it moves the object).
#include <vector>

#include "platform/anim/animator.h"
#include "platform/render/mesh_source.h"

namespace zd {

class CharacterModel : public MeshSource {
 public:
  Material* skin = nullptr;  // the shirt: the character's skin material (shop skins)
  Material* shorts = nullptr;  // null: the kit's shorts
  Material* body = nullptr;  // face, arms and legs
  Material* hair = nullptr;
  Material* shoes = nullptr;
  Material* socks = nullptr;   // null: the kit's socks
  Material* gloves = nullptr;    // keepers; bare hands when null
  // Hair on the crown: a short cut, a raised fringe, a full curly crop, a tail down the back,
  // shaved close, a ridge over the top.
  enum class Hair { Short, Quiff, Curly, Ponytail, Buzz, Mohawk };
  Hair hairStyle = Hair::Short;
  int number = 0;                // on the back, 1 to 999; 0 for none
  float height = 1.8f;           // metres before the object's scale
  Animator* animator = nullptr;  // found on the object when left null
  float blendTime = 0.18f;       // seconds to ease from one pose into the next
  bool runWhenMoving = true;

  // Degrees. Swing is forward, raise is away from the body, twist about the limb.
  struct Limb {
    float swing = 0, raise = 0, twist = 0;
  };
  struct Joints {
    Vec3 lift;  // metres, body frame (x right, y up, z forward), at a height of 1.8
    float lean = 0, roll = 0, turn = 0;   // whole body: forward tilt, tilt to the right, yaw
    float bend = 0, side = 0, twist = 0;  // the waist
    float nod = 0, look = 0;              // head: down, to the right
    Limb armL, armR, legL, legR;
    float elbowL = 0, elbowR = 0, kneeL = 0, kneeR = 0;
  };
  // The pose at `time` seconds into a state; `length` is a one-shot state's length.
  static Joints posed(Pose pose, float time, float length);
  static Joints blend(const Joints& a, const Joints& b, float k);
  // What the next drawn frame shows.
  const Joints& joints() const { return current_; }
  Pose shownPose() const { return pose_; }

  void awake() override;
  void lateUpdate() override;
  void appendMeshes(std::vector<MeshDraw>& out) override;
  bool shadowBlob(Vec3& centre, float& radius) override;
  // World box around every drawn part as the next frame shows it; false when none is drawn.
  bool bounds(Vec3& lo, Vec3& hi);

 private:
  void refresh();  // current_ from the animator, the clock and the blend

  Pose pose_ = Pose::Idle;
  float poseClock_ = 0;  // seconds in the shown pose
  float lastStateTime_ = 0;
  float runPhase_ = 0;  // strides, so the legs do not jump when the speed changes
  float speed_ = 0;     // along the ground, smoothed
  Vec3 lastPos_;
  bool havePos_ = false;
  Joints from_, current_;
  float blendClock_ = 1e6f;
};

}  // namespace zd
