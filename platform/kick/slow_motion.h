#pragma once
// Slow motion as a shot nears the goal. It only ever lowers a time scale of 1 and only ever
// restores a scale it set itself, so the match's pause and end (scale 0) always win.
#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"

namespace zd {

class Object;
class Rigidbody;

class SlowMotion : public Component {
 public:
  static inline SlowMotion* shared = nullptr;

  Rigidbody* ball = nullptr;
  Object* goalLine = nullptr;
  float slowScale = 0.35f;    // time scale while slowed
  float nearDistance = 4.5f;  // starts this far in front of the goal line
  float realDuration = 0.6f;  // real seconds it lasts
  bool enabledForShots = true;

  bool slowed() const { return slowed_; }
  // Ends any slow motion at once (back to 1 if the scale is still ours).
  void reset();

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;
  ~SlowMotion() override;

 private:
  void restore();
  bool armed_ = false;
  bool slowed_ = false;
  double slowedAt_ = 0;
  KickSubscription<> shotSub_;
};

}  // namespace zd
