/*
 * Passes a prepared subject and body to the system's share call, while a separate component polls
 * the notice deadline.
 */
#include "game/menus/sharetext.h"

#include "game/menus/constids.h"
#include "platform/core/time.h"
#include "platform/scene/object.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"

namespace zd {

sharetext::sharetext()
    : subject(Constids::GAME_FULLNAME),
      body(std::string("PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK ") + kStoreAppPage +
           Constids::PACKAGE_NAME) {}

void sharetext::shareText() { System::shareText(subject, body); }

void ShareNotice::update() {
  // Unscaled time keeps the notice expiring even when the game's time scale is 0. At the deadline
  // itself the notice is already off.
  const bool on = Time::unscaledTime < System::shareNoticeUntil();
  if (panel && panel->activeSelf() != on) panel->setActive(on);
  if (on && message) message->text = System::shareNoticeText();
}

}  // namespace zd
