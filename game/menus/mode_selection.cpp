/*
 * Writes the mode before asking for the level scene, so it is already stored when that load
 * begins.
 */
#include "game/menus/mode_selection.h"

#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/scene/runtime.h"

namespace zd {

void ModeSelection::SelectMode(int mode) {
  progress::store().setInt(progress::kMode, mode);
  Runtime::current()->scenes().loadScene("CrazyLevelScene");
}

}  // namespace zd
