#pragma once
// What the ball and the characters of a rally report to: the points and the sounds that go with
// them. The match controller keeps the score; the scene builder hands it to them.
namespace zd {

class AudioSource;

class RallyScorer {
 public:
  // A point decided by the last kicker (MatchSignals::Hitter): to the kicker, or to the other side.
  virtual void IncrementScoreSame() = 0;
  virtual void IncrementScoreOpposite() = 0;
  virtual void PlayWrongSound() = 0;
  virtual void PlayRightSound() = 0;
  // One of the three kick sounds on `source`.
  virtual void PlaytHitSound(AudioSource* source) = 0;

 protected:
  ~RallyScorer() = default;
};

}  // namespace zd
