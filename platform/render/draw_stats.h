#pragma once

namespace zd {

// What the renderer did in its last frame.
struct DrawStats {
  int drawCalls = 0;
  int triangles = 0;
};

}  // namespace zd
