#pragma once
// Whether the offline ad provider has ads to give, decided each time a service loads an ad.
// Quiet (the default: there is no ad network on the desktop) fills no banner, interstitial or
// splash, and fills every rewarded video, which then completes at once behind a short card so
// its reward still comes. Fill, NoFill and Random (zd::Random) try the whole ad flow with its
// placeholders. The app sets it from --ads or the settings.
#include <optional>
#include <string_view>

namespace zd {

enum class AdFill { Quiet, Fill, NoFill, Random };

// "quiet", "fill", "nofill" or "random"; nothing for any other text.
std::optional<AdFill> parseAdFill(std::string_view text);
const char* adFillName(AdFill fill);

}  // namespace zd
