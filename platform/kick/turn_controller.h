#pragma once
// The new-turn operation: the game's own turn rule first, then the shooter's reset and the
// reset of every toolkit piece.
#include <functional>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

class ShooterBase;
class SlowMotion;
class KeeperControl;
class Goalkeeper;
class GoalDetection;
class FreeKickWall;
class CameraManager;

class TurnController : public Component {
 public:
  static inline TurnController* shared = nullptr;

  ShooterBase* shooter = nullptr;
  SlowMotion* slowMotion = nullptr;
  KeeperControl* keeperControl = nullptr;
  Goalkeeper* goalkeeper = nullptr;
  GoalDetection* goalDetection = nullptr;
  FreeKickWall* wall = nullptr;  // optional
  CameraManager* cameraManager = nullptr;
  bool wallKick = false;  // the wall stands for this scene's kicks
  Vec3 wallTarget;        // the wall faces the ball on the way to this point

  // The game's rule run first at every new turn (tries, latches).
  std::function<void()> onNewTurn;

  // `randomPosition` is accepted for callers that ask for it; every turn uses the fixed spot.
  void newTurn(bool randomPosition);

  void awake() override;
  ~TurnController() override;
};

}  // namespace zd
