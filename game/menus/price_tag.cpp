/*
 * Recomputes the price on each update but writes to the badge and text only on a difference; at
 * zero or below the text keeps its last string.
 */
#include "game/menus/price_tag.h"

#include <string>

#include "game/menus/gameplay.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd {

void PriceTag::refresh() {
  const int price = gameplay::skinPrice(gameplay::count);
  if (badge && badge->activeSelf() != (price > 0)) badge->setActive(price > 0);
  if (!text || price <= 0) return;
  std::string s = prefix + std::to_string(price);
  if (text->text != s) text->text = s;
}

}  // namespace zd
