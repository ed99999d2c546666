/*
 * Reads the current mute setting on M and passes its opposite to Settings.
 */
#include "game/menus/mute_key.h"

#include "platform/input/input.h"
#include "platform/settings/settings.h"

namespace zd {

void MuteKey::sampleInput() {
  if (Input::getKeyDown(Key::M)) Settings::setMuted(!Settings::current().muted);
}

}  // namespace zd
