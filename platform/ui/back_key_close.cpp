/*
 * Turns a press of Escape into switching the layer off.
 */
#include "platform/ui/back_key_close.h"

#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd {

void BackKeyClose::consumeBackKey() {
  Input::state.keyDown[static_cast<int>(Key::Escape)] = false;
  Input::state.keyHeld[static_cast<int>(Key::Escape)] = false;
}

void BackKeyClose::update() {
  // While the layer is hidden the key is left alone, so the screen behind still gets it.
  if (!layer || !layer->enabled() || !layer->object().activeInHierarchy()) return;
  if (!Input::getKeyDown(Key::Escape)) return;
  layer->setEnabled(false);
  consumeBackKey();
}

}  // namespace zd
