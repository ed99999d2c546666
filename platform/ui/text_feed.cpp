/*
 * Pulls the source's string and assigns it only when it differs.
 */
#include "platform/ui/text_feed.h"

#include "platform/ui/ui.h"

namespace zd {

void TextFeed::refresh() {
  if (!target || !source) return;
  std::string s = source();
  if (s != target->text) target->text = std::move(s);
}

}  // namespace zd
