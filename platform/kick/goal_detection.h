#pragma once
// Watches a shot from its launch and decides goal or miss from five markers of the goal.
// The game's own booking rule comes in through `onGoal`.
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"

namespace zd {

class Object;
class Rigidbody;
class GoalSuccessMark;

// Where a goal went in. Values are the codes of the finish-shot event.
enum GoalArea : int {
  kAreaTop = 0,
  kAreaLeft = 1,
  kAreaRight = 2,
  kAreaCentre = 3,
  kAreaLeftCorner = 4,
  kAreaRightCorner = 5,
  kAreaNone = 6,
};

class GoalDetection : public Component {
 public:
  // Finish-shot event: (isGoal, area). Class-wide; the shooter ends its flight on it.
  static inline KickEvent<bool, int> EventFinishShot;
  static inline GoalDetection* shared = nullptr;

  // Markers (scene set-up). Posts and bar give x and y, the goal line and the back of the net z.
  Object* leftPost = nullptr;  // at the smaller x
  Object* rightPost = nullptr;
  Object* bar = nullptr;
  Object* goalLine = nullptr;
  Object* netBack = nullptr;
  // Solid objects whose touch counts as a post touch (posts and bar).
  std::vector<Object*> frameParts;
  Rigidbody* ball = nullptr;
  GoalSuccessMark* successMark = nullptr;

  // Zones of the goal face as fractions of its width and height, measured from the left
  // post and from the ground.
  float sideZone = 0.3f;    // left / right thirds
  float topZone = 0.62f;    // above this height fraction: top
  float cornerZone = 0.2f;  // corners: outer fraction in x and above the top fraction
  float missAfter = 1.0f;   // seconds for each miss rule

  // The game's booking rule, run once for each goal decided (clean or in off the frame).
  std::function<void()> onGoal;

  bool watching() const { return watching_; }
  bool postTouched() const { return postTouched_; }
  void startWatching();
  void reset();  // stops watching
  // Part of the goal face a point is in (top, left, right, corners in that order; centre).
  int areaOf(Vec3 p) const;
  // Between the posts, under the bar, above the ground, from the line to the net's back.
  bool insideGoal(Vec3 p) const;

  void awake() override;
  void start() override;
  void update() override;
  ~GoalDetection() override;

 private:
  void finish(bool isGoal, int area);
  void noteContact(Object* other);
  bool watching_ = false;
  bool postTouched_ = false;
  Vec3 postTouchPoint_;
  float beyondLineOutside_ = 0;
  float notAdvancing_ = 0;
  float offSide_ = 0;
  float lastZ_ = 0;
  KickSubscription<> shotSub_;
  KickSubscription<const Contact&> contactSub_;
};

}  // namespace zd
