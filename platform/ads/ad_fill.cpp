#include "platform/ads/ad_fill.h"

namespace zd {

std::optional<AdFill> parseAdFill(std::string_view text) {
  if (text == "fill") return AdFill::Fill;
  if (text == "nofill") return AdFill::NoFill;
  if (text == "random") return AdFill::Random;
  return std::nullopt;
}

}  // namespace zd
