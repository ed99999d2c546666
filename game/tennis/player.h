#pragma once
// The user's foot-tennis character: moves on its half of the court, kicks the ball back over
// the net when it enters the hit zone, plays forehand or backhand.
#include <vector>

#include "game/tennis/shot.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

class Animator;
class RallyScorer;
class Joystick;
class ShotManager;
class Collider;
class KickFlash;

enum class PlayerLevel { Normal = 0, Intermediate = 1, Expert = 2 };

class Player : public Component {
 public:
  // The user's half of the court ends here; the net lies further along +z.
  static constexpr float kHalfCourtZ = -13.5f;

  Animator* animatorPlayer = nullptr;
  RallyScorer* _gM = nullptr;
  Joystick* joystick = nullptr;
  Object* aimTarget = nullptr;   // where kicks go while progress is low
  std::vector<Object*> targets;  // where kicks go once "SavedQuest" reaches 8
  float speed = 3;               // keyboard movement; the aim point moves at twice this
  bool hitting = false;          // an aim key is held
  Object* ball = nullptr;
  Animator* animator = nullptr;
  Vec3 aimTargetInitialPosition;
  ShotManager* shotManager = nullptr;
  Shot* currentShot = nullptr;  // the shot of the latest kick, inside shotManager
  // Where the keys may walk the character (the court); unbounded unless the scene says so.
  float minX = -1e9f, maxX = 1e9f, minZ = -1e9f;
  KickFlash* kickFlash = nullptr;  // lit at every kick, when the scene has one

  void start() override;
  void update() override;
  void onTriggerEnter(Object& other) override;

  // Applies the level's row 2 s after it is started (the match controller runs it).
  Task SettingPlayerLevel(PlayerLevel playerLevel);
  void SetDifficultyValues(float TopUp, float TopHit, float FlatUp, float FlatHit, float speed,
                           float colliderSizeX);
  Vec3 PickTarget();

  // The box trigger that serves as the hit zone (the first box trigger on the character).
  Collider* hitZone() const;
  // Whether a floor point lies under the hit zone, and whether a ball centre at `p` is within
  // `grow` of the zone's box.
  bool inReachAtFloor(Vec3 p) const;
  bool ballInReach(Vec3 p, float grow) const;
};

}  // namespace zd
