#pragma once
// Whether the offline ad provider has ads to give: always, never, or at random (zd::Random),
// decided each time a service loads an ad. The app sets it from --ads.
#include <optional>
#include <string_view>

namespace zd {

enum class AdFill { Fill, NoFill, Random };

// "fill", "nofill" or "random"; nothing for any other text.
std::optional<AdFill> parseAdFill(std::string_view text);

}  // namespace zd
