#pragma once
// The thump of a launch, on the ball's sound source.
#include "platform/kick/kick_event.h"
#include "platform/scene/component.h"

namespace zd {

class AudioSource;
struct AudioClip;

class ShotSound : public Component {
 public:
  AudioSource* source = nullptr;
  AudioClip* clip = nullptr;

  void awake() override;

 private:
  KickSubscription<> shotSub_;
};

}  // namespace zd
