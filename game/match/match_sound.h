#pragma once
// The match's atmosphere, beside the rules and reading them only: the referee's whistle when a
// match starts and ends, the win or loss sting, and the crowd. In football its murmur swells on
// a shot, erupts on a goal (a save in a keeper level) and groans on a miss, and the ball clangs
// on the frame and rustles in the net; the smaller tennis crowd murmurs quietly and applauds
// the user's points. It plays sounds and changes nothing else.
#include <string>
#include <vector>

#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"

namespace zd {

class GameManager;
class AudioSource;
class Object;
struct AudioClip;
struct Contact;

class MatchSound : public Component {
 public:
  GameManager* match = nullptr;  // whose start and end it follows
  AudioSource* referee = nullptr;
  AudioClip* startWhistle = nullptr;
  AudioClip* endWhistle = nullptr;
  std::string winSting = "win";  // music tracks (platform/audio/music.h)
  std::string loseSting = "lose";

  AudioSource* crowd = nullptr;      // loops the murmur; its volume follows the excitement
  AudioSource* reactions = nullptr;  // one-shots: cheers, groans
  AudioSource* ballHits = nullptr;   // one-shots: the frame and the net
  AudioClip* cheer = nullptr;
  AudioClip* groan = nullptr;
  AudioClip* postHit = nullptr;
  AudioClip* netHit = nullptr;
  std::vector<Object*> frameParts;  // posts and bar
  std::string netTag = "Net";
  Object* keeper = nullptr;  // the goalkeeper: its touch decides a shot at once
  float calmVolume = 0.3f;   // the murmur at rest, and at full cry
  float roarVolume = 0.85f;
  float tennisScale = 0.45f;  // the tennis crowd against the football one
  float settleSeconds = 2.5f;  // how fast the crowd calms down again

  void awake() override;
  void update() override;

  // The crowd's excitement now, 0 (calm) to 1 (a goal).
  float excitement() const { return excitement_; }

 private:
  void onShot();
  void onFinish(bool isGoal);
  void onBallContact(const Contact& c);
  void react(bool good);
  void followMatch();
  bool football() const;
  bool keeperLevel() const;

  float excitement_ = 0;
  bool shotLive_ = false;  // a shot is in flight and the crowd has not reacted to it yet
  bool started_ = false;
  bool ended_ = false;
  bool crowdOn_ = false;
  int userPoints_ = 0;  // foot tennis: the user's score last seen
  KickSubscription<> shotSub_;
  KickSubscription<bool, int> finishSub_;
  KickSubscription<const Contact&> contactSub_;
};

}  // namespace zd
