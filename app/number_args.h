#pragma once
// Numbers given on the command line, read strictly: plain decimal digits only (no sign, no
// blanks, no 0x), and a value out of range is refused rather than wrapped or clamped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zd::app {

std::optional<std::uint64_t> parseWhole(std::string_view text, std::uint64_t lo, std::uint64_t hi);
// A finite number of seconds, 0 or more, such as 90 or 1.5.
std::optional<double> parseSeconds(std::string_view text);

// "zandrivo: --frames wants a whole number from 0 to N (got 'x')", ready to print.
std::string wantsWhole(const char* program, const char* option, std::uint64_t lo, std::uint64_t hi,
                       std::string_view got);

}  // namespace zd::app
