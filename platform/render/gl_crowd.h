#pragma once
// Draws the crowds of a frame, one instanced call each: the figure cards stream nothing per
// frame (each crowd's members are uploaded once), and the shader does the rising and the
// bouncing from the crowd's excitement. Needs a current context.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/draw_stats.h"
#include "platform/render/gl_api.h"

namespace zd {

class Crowd;

struct CrowdView {
  Mat4 viewProj;
  Vec3 camPos;
  DrawLight light;
  Color skyAmbient, groundAmbient, fog;
  float fogDensity = 0;
  float time = 0;  // seconds, for the bounce
  float pixelsPerUnit = 1;  // on screen, of one unit at distance one
};

class GlCrowds {
 public:
  GlCrowds() = default;
  ~GlCrowds();
  GlCrowds(const GlCrowds&) = delete;
  GlCrowds& operator=(const GlCrowds&) = delete;

  // Leaves the depth test on and culling off; the caller restores what it needs.
  void draw(const std::vector<Crowd*>& crowds, const CrowdView& view, DrawStats& stats);
  // Behind the loading screen, one step a call: makes the program, then the sheet, then draws
  // one figure into the bound framebuffer's first pixel, so the first frame with a crowd
  // compiles nothing. True when all are done (or the crowds cannot be drawn).
  bool prepare();

 private:
  struct Buffer {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    bool used = false;
  };
  bool ready();
  void bindSheet();
  Buffer& buffer(Crowd& crowd);

  bool tried_ = false, ok_ = false;
  int prepared_ = 0;  // steps done by prepare()
  GLuint program_ = 0, sheet_ = 0, quadVbo_ = 0, quadIbo_ = 0;
  unsigned sheetVersion_ = ~0u;
  GLint viewProj_ = -1, time_ = -1, excite_ = -1, lightDir_ = -1, lightColor_ = -1, ambient_ = -1,
        skyAmb_ = -1, groundAmb_ = -1, camPos_ = -1, fogColor_ = -1, fogDensity_ = -1,
        sheetLoc_ = -1, texelsPerCard_ = -1;
  int sheetHeight_ = 1;
  std::map<std::uint64_t, Buffer> buffers_;  // by crowd serial
};

}  // namespace zd
