/*
 * Plays the clip once for each launch event, and stays silent without a source or clip.
 */
#include "game/football/shot_sound.h"

#include "platform/audio/audio.h"
#include "platform/kick/shooter_base.h"

namespace zd {

void ShotSound::awake() {
  shotSub_.bind(ShooterBase::EventShoot, [this] {
    if (source && clip) source->playOneShot(clip);
  });
}

}  // namespace zd
