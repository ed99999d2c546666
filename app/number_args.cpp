/*
 * Parses numbers in two steps: a character filter first, then from_chars, which must consume the
 * whole text. A refusal is an empty optional, and wantsWhole builds a message for it.
 */
#include "app/number_args.h"

#include <charconv>
#include <cmath>

#include "platform/core/printable.h"

namespace zd::app {

std::optional<std::uint64_t> parseWhole(std::string_view text, std::uint64_t lo, std::uint64_t hi) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Overflow shows only in ec: 18446744073709551616, one past the largest uint64, leaves v at 0,
  // which would pass when lo is 0. Both bounds are inclusive.
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

std::optional<double> parseSeconds(std::string_view text) {
  // Digits with at most one point; from_chars alone would also take "nan", "inf" and "-1".
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      text.find('.') != text.rfind('.') || text == ".")
    return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "1." and ".5" both pass; "1e3" was already stopped by the filter.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

std::string wantsWhole(const char* program, const char* option, std::uint64_t lo, std::uint64_t hi,
                       std::string_view got) {
  return std::string(program) + ": " + option + " wants a whole number from " + std::to_string(lo) +
         " to " + std::to_string(hi) + " (got '" + printable(got) + "')";
}

}  // namespace zd::app
