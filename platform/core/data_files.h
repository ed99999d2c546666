#pragma once
// Where the files the game ships (music, CREDITS, LICENSE) are found. Names are as in the
// source tree ("CREDITS", "data/music/menu.mid"); they are looked for, in order, under
// $ZANDRIVO_DATA_DIR, under ../share/zandrivo beside the executable (an installed game) and
// in the source tree the game was built from.
#include <string>
#include <string_view>

namespace zd {

// The full path of the first copy found; empty when there is none.
std::string dataFile(std::string_view name);

}  // namespace zd
