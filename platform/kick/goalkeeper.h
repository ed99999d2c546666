#pragma once
// The goalkeeper: under computer control it reads each shot and dives to save it; its skill
// follows the goalkeeper level 0..9 (higher saves more). Under user control it dives only
// when asked.
#include <functional>

#include "platform/core/math.h"
#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class Object;
class Rigidbody;
class Animator;
class KeeperControl;

// The shared goalkeeper level: one value the tuning panel and the match set.
class GoalkeeperLevel {
 public:
  static constexpr int kMin = 0;
  static constexpr int kMax = 9;
  static void set(int level);  // clamped to 0..9
  static int get() { return level_; }
  static void reset() { level_ = 0; }

 private:
  static inline int level_ = 0;
};

// Skill drawn from a level: how late, how far off and how far the keeper reaches.
struct KeeperSkill {
  float reaction;  // seconds from the launch to the dive decision
  float aimError;  // largest error of the read crossing point, units
  float push;      // how far sideways the feet carry a dive, units
  float diveTime;  // seconds from the take-off to the full stretch
  float jump;      // how high the feet leave the ground, units
  static KeeperSkill forLevel(int level);
};

class Goalkeeper : public Component {
 public:
  static inline Goalkeeper* shared = nullptr;

  Rigidbody* ball = nullptr;
  KeeperControl* control = nullptr;  // the sideways control of this keeper
  Animator* animator = nullptr;      // states "dive_left", "dive_right", "idle"
  Object* goalLine = nullptr;        // z of the line the keeper guards
  Object* leftPost = nullptr;
  Object* rightPost = nullptr;
  float standY = 0;          // y of the keeper's root when standing
  float bodyLength = 2.15f;  // feet to fingertips, stretched
  float handHeight = 1.0f;   // a ball this high needs no lift
  int userDiveLevel = 6;     // the skill of a dive the user asks for
  // The game's rule: when it returns true, the keeper is not placed at a reset.
  std::function<bool()> skipAutoPlacement;

  // Back to the stance; placed between the ball and the goal centre unless skipped.
  void reset();
  // A dive that stretches towards the point `side` units along x (positive: +x) and `lift`
  // units above hand height, with the skill of the keeper's controller.
  void dive(float side, float lift);
  bool diving() const { return diving_; }
  // Where the keeper reads the ball to cross its line (world x, y), with the level's error.
  Vec3 readCrossing() const;

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  ~Goalkeeper() override;

 private:
  Task readShot(unsigned generation);
  void onShot();
  unsigned generation_ = 0;
  bool diving_ = false;
  float diveClock_ = 0;
  Vec3 diveFrom_;
  float shift_ = 0;  // feet travel along x
  float hop_ = 0;    // feet lift
  float roll_ = 0;   // degrees of the full stretch, positive towards +x
  float diveTime_ = 0.4f;
  float holdFor_ = 0.75f;  // seconds from the take-off before coming down
  float errorX_ = 0, errorY_ = 0;
  KickSubscription<> shotSub_;
};

// The goalkeeper's tuning panel, on the keeper object; its level control sets the shared level.
class GoalkeeperPanel : public Component {
 public:
  struct LevelControl {
    int value = 0;
    void setValue(int v);
  };
  LevelControl levelControl;
};

}  // namespace zd
