#pragma once
// The keys of a match. The back key (Escape, a controller's B) and the pause key (P, a
// controller's Start) pause a running match and resume a paused one; on a popup the back key
// takes the popup's way back (the intro, the won and the lost popup: home; the skip offer: no;
// the no-video notice: ok). R restarts from the pause, won or lost popup. Between the start of
// the won or lost sequence and its popup no key acts, as no button does.
#include <vector>

#include "platform/scene/component.h"

namespace zd {

class GameManager;
class Object;

class MatchKeys : public Component {
 public:
  GameManager* game = nullptr;
  // Hidden once the match has ended: the pause button, the tutorial hints.
  std::vector<Object*> hiddenOnceEnded;

  void update() override;

 private:
  bool popupShown(int index) const;
};

}  // namespace zd
