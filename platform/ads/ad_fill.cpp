/*
 * Maps each ad fill mode to its text name and back, by exact, case-sensitive match.
 */
#include "platform/ads/ad_fill.h"

namespace zd {

std::optional<AdFill> parseAdFill(std::string_view text) {
  if (text == "quiet") return AdFill::Quiet;
  if (text == "fill") return AdFill::Fill;
  if (text == "nofill") return AdFill::NoFill;
  if (text == "random") return AdFill::Random;
  return std::nullopt;
}

const char* adFillName(AdFill fill) {
  switch (fill) {
    case AdFill::Quiet:
      return "quiet";
    case AdFill::Fill:
      return "fill";
    case AdFill::NoFill:
      return "nofill";
    case AdFill::Random:
      return "random";
  }
  // Reached only by a value outside the enumerators; it then reads as the default mode.
  return "quiet";
}

}  // namespace zd
