#pragma once
// Text from a file or the command line as it may appear in one line on a terminal.
#include <string>
#include <string_view>

namespace zd {

// Control characters (C0, DEL, and the C1 range 0x80-0x9f, which an 8-bit terminal reads as
// escape sequences) and bytes that are not valid UTF-8 show as \xNN; valid UTF-8 letters stay.
// A C1 character written as UTF-8 (c2 80 .. c2 9f) shows as its two escaped bytes.
std::string printable(std::string_view text);

}  // namespace zd
