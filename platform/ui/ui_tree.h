#pragma once
// The shown UI elements of the open scenes in draw order: layers by sortOrder, then the order
// the layers were made in, children after their parents. Shared by Ui, UiModule and UiOverlay.
#include <vector>

#include "platform/ui/ui.h"

namespace zd {

struct UiDrawItem {
  UiElement* element;
  const UiLayer* layer;  // nearest layer above (or on) the element's object; may be null
  int sortOrder;
  int layerSeq;    // the layer's place in the walk, for a stable order between equal sortOrders
  int seq;         // place in the walk
  PixelRect rect;  // screenRect() as of the walk
};

struct UiLayoutNode;

class UiTree {
 public:
  // Refills `out` (its storage is kept) with the shown elements in draw order.
  static void collect(std::vector<UiDrawItem>& out);
  // The same list, walked at most once until the frame, the screen or anything active or
  // present changes. Valid until the next call.
  static const std::vector<UiDrawItem>& shown();
  // Goes up each time shown() walks the tree again: its elements stay the same in between.
  static unsigned walks() { return walks_; }
  // The nearest UiButton on the element's object or above it.
  static UiButton* buttonOf(UiElement* e);

 private:
  static inline unsigned walks_ = 0;
  static void collectInto(std::vector<UiDrawItem>& out, std::vector<UiLayoutNode>* nodes,
                          std::vector<int>* nodeOfSeq);
};

}  // namespace zd
