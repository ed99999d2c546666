#pragma once
// The foot-tennis ball and referee of the rally: the tag of whatever it starts touching decides
// whether the rally is over and who gets the point.
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

class RallyScorer;
class Rigidbody;
class AudioSource;
class Player;
struct AudioClip;

class Ball : public Component {
 public:
  Vec3 initialPos;              // where every reset puts the ball back
  RallyScorer* _gM = nullptr;  // the match controller keeps the score
  bool isGoingToReset = false;  // kick guard: no kicks while true
  AudioClip* BallHitGround = nullptr;
  // Who serves: every reset drops the ball, from initialPos's height, into the hit zone of the
  // first of these characters that is switched on. initialPos alone when none is.
  std::vector<Player*> servers;

  void start() override;
  void fixedUpdate() override;
  void onContactBegan(const Contact& contact) override;

  // A ball that lies dead on the court (no wall, no net, no kick) would leave the rally with no
  // end, and it can come to rest behind the user's character, out of view: after this long
  // still, it goes back to its start for a fresh serve. No point is booked.
  static constexpr float kDeadSpeed = 0.05f;
  static constexpr double kDeadSeconds = 4.0;

  // The reset task for a scoring contact with `obj`: show it for half a second, then put the
  // ball back a second after the contact.
  Task ResetBall(Object* obj);
  // Immediate reset: no delay, the kick guard is left alone.
  void ResetBall();
  // Where the next reset puts the ball.
  Vec3 servePoint() const;

 private:
  void contactRules(Object& touched);
  void guardStep(Object& touched);
  void putBack();
  Rigidbody* body() const;
  AudioSource* source() const;
  double stillFor_ = 0;
};

}  // namespace zd
