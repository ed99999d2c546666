#pragma once
// The computer's foot-tennis character: slides along its base line after the ball and kicks
// it back to a random target point at the strength of its AI level.
#include <vector>

#include "game/tennis/shot.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

class Animator;
class RallyScorer;
class ShotManager;

enum class AILevel { Easy = 0, Medium = 1, Hard = 2, VeryHigh = 3 };

class Bot : public Component {
 public:
  RallyScorer* _gM = nullptr;
  float speed = 40;  // units per second; the level task replaces it
  Animator* animator = nullptr;
  Object* ball = nullptr;
  std::vector<Object*> targets;
  Vec3 targetPosition;  // its start position, with x following the ball
  ShotManager* shotManager = nullptr;

  void start() override;
  void update() override;
  void onTriggerEnter(Object& other) override;

  void Move();
  // Applies the level's row 2 s after it is started (the match controller runs it).
  Task SettingBotAILevel(AILevel aILevel);
  void SetDifficultyValues(float TopUp, float TopHit, float FlatUp, float FlatHit, float speed);
  Vec3 PickTarget();
  Shot& PickShot();
};

}  // namespace zd
