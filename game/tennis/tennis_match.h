#pragma once
// The foot-tennis half of the match scene: the pieces a foot-tennis level switches on and
// writes, its set-up from the level's catalogue row, the rally's points and sounds, and the
// target test of every frame. The match controller owns it and keeps the latches, the popups
// and the end sequences.
#include <functional>
#include <vector>

#include "game/tennis/rally_scorer.h"
#include "platform/scene/task.h"

namespace zd {

class Object;
class UiText;
class AudioSource;
struct AudioClip;
class Ball;
struct TennisRow;

class TennisMatch : public RallyScorer {
 public:
  std::vector<Object*> TennisGameObjs;
  Object* tut1 = nullptr;
  int playerScore = 0;
  int botScore = 0;
  UiText* BotScoreTxt = nullptr;
  UiText* PlayerScoreTxt = nullptr;
  UiText* PlayerTotalScoreTxt = nullptr;
  UiText* BotTotalScoreTxt = nullptr;
  Ball* ball = nullptr;
  std::vector<Object*> Players;  // one per character type
  std::vector<Object*> Bots;     // one per character type
  AudioClip* hitEase = nullptr;
  AudioClip* hitHard = nullptr;
  AudioClip* HitOnlySound = nullptr;
  AudioClip* rightSound = nullptr;
  AudioClip* wrongSound = nullptr;
  // The controller's sound sources: the wrong sound plays on the first, the right on the second.
  const std::vector<AudioSource*>* sources = nullptr;

  void switchOnSet();
  // Both counts shown; the user's character for the row (null: the selection's) and the
  // opponent switched on, the joystick bound to the user. Returns the two, either may be null.
  struct Sides {
    Object* user = nullptr;
    Object* bot = nullptr;
  };
  Sides switchOnSides(const TennisRow* row, int userIndex, int botIndex, Object* joystick);
  // The row applied: `playTutorial` runs the tutorial on `tut1`, `run` starts the characters'
  // level tasks on the controller.
  void setUp(const TennisRow& row, Sides sides, UiText* instructions,
             const std::function<void(Object*)>& playTutorial,
             const std::function<void(Task)>& run);

  struct Verdict {
    bool won = false;   // the user reached the target
    bool lost = false;  // the opponent did
  };
  Verdict judge() const;

  void IncrementScoreSame() override;
  void IncrementScoreOpposite() override;
  void PlayWrongSound() override;
  void PlayRightSound() override;
  void PlaytHitSound(AudioSource* source) override;
  void ResetBall();

 private:
  void pointToPlayer();
  void pointToBot();
  AudioSource* source(std::size_t i) const;
};

}  // namespace zd
