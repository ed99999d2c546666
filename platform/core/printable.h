#pragma once
// Text from a file or the command line as it may appear on a terminal line: control characters
// (an escape sequence, a carriage return, a newline that would fake a line) show as \xNN.
#include <string>
#include <string_view>

namespace zd {

std::string printable(std::string_view text);

}  // namespace zd
