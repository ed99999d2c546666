#pragma once
// The fonts texts are drawn in: DejaVu Sans from the system's font folder. Without the files
// the UI falls back to ImGui's own font and painted texts are left out.

namespace zd::fonts {

inline constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace zd::fonts
