/*
 * Draws crowds as instanced cards and keeps one GPU buffer per crowd, keyed by the crowd's serial.
 * A frame goes through draw(): it makes the program on first use, sets the uniforms the crowds
 * share, binds the sheet, then fetches or builds each crowd's buffer and issues the runs of
 * members in view. Only the uniforms change from frame to frame, since the vertex shader works out
 * pose, light, fog and sheet level from the member data uploaded once. prepare() does the costly
 * first steps ahead of time through the same ready() and bindSheet(), so draw() finds them done.
 * Everything here, the destructor included, needs the GL context current.
 */
#include "platform/render/gl_crowd.h"

#include <cstddef>

#include "platform/core/log.h"
#include "platform/render/crowd.h"
#include "platform/render/gl_resources.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/texture.h"

namespace zd {

using namespace gl;

namespace {

// A card: corners across -0.5..0.5, from the feet (0) up to 1.
const char* const kCrowdVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iSeat;   // feet, facing in radians
layout(location = 2) in vec4 iShirt;  // colour, card height
layout(location = 3) in vec3 iLook;   // phase, mirrored, crop
uniform mat4 uViewProj;
uniform float uTime;
uniform float uExcite;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
// The sheet's height in texels over the screen's pixels per unit at distance one.
uniform float uTexelsPerCard;
out vec2 vUv;
// The sheet's level for the whole card, as a GPU would pick it per pixel: a software rasteriser
// then works out none.
flat out float vLod;
// The member's colours with its light and fog already on them, and what the fog adds: one fog
// per card, taken at its middle, which a metre-high card cannot tell from fog per pixel.
flat out vec3 vShirt;
flat out vec3 vSkin;
flat out vec3 vHair;
flat out vec3 vTrousers;
flat out vec3 vFog;
const vec3 kSkins[4] = vec3[4](vec3(0.95, 0.78, 0.64), vec3(0.84, 0.63, 0.47),
                               vec3(0.62, 0.43, 0.30), vec3(0.40, 0.27, 0.19));
const vec3 kHairs[4] = vec3[4](vec3(0.20, 0.13, 0.08), vec3(0.08, 0.07, 0.06),
                               vec3(0.62, 0.45, 0.22), vec3(0.45, 0.22, 0.10));
const vec3 kTrousers = vec3(0.17, 0.18, 0.24);
void main() {
  float ph = iLook.x;
  float h = iShirt.w;
  // As Crowd::rise: each gets up at its own threshold, then bounces and waves.
  float up = clamp((uExcite - ph * 0.5) * 3.0, 0.0, 1.0);
  float bounce = up * abs(sin(uTime * (6.0 + 3.0 * ph) + ph * 40.0)) * 0.1 * h;
  float sway = sin(uTime * (1.1 + ph) + ph * 30.0) * 0.02 * h;
  vec3 f = vec3(sin(iSeat.w), 0.0, cos(iSeat.w));
  vec3 r = vec3(f.z, 0.0, -f.x);
  bool arms = up > 0.6 && sin(uTime * 5.0 + ph * 50.0) > -0.5;
  float x = aCorner.x * (arms ? CARD_WIDTH : SEATED_WIDTH);
  float y = mix(iLook.z, arms ? CARD_TOP : SEATED_TOP, aCorner.y);
  vec3 w = iSeat.xyz + r * (x * h + sway) + vec3(0.0, y * h + up * 0.3 * h + bounce, 0.0);
  float u = iLook.y > 0.5 ? 0.5 - x : x + 0.5;
  vUv = vec2((u + (arms ? 1.0 : 0.0)) * 0.5, y);
  // Wrapped light: a stand with the sun behind it stays readable.
  float diff = 0.5 + 0.5 * dot(f, -uLightDir);
  vec3 light = uAmbient * mix(uGroundAmb, uSkyAmb, 0.6) + uLightColor * (0.25 + 0.6 * diff);
  vec3 mid = iSeat.xyz + vec3(0.0, 0.5 * h, 0.0);
  vec3 toEye = uCamPos - mid;
  float fog = exp(-dot(toEye, toEye) * uFogDensity * uFogDensity);
  // Texels per pixel up the card, and more across it when it is seen from the side.
  float dist = max((uViewProj * vec4(mid, 1.0)).w, 1e-3);
  float across = max(abs(dot(f, toEye)) * inversesqrt(max(dot(toEye, toEye), 1e-6)), 0.05);
  vLod = log2(uTexelsPerCard * dist / h) - log2(across);
  light *= fog;
  vShirt = iShirt.rgb * light;
  vSkin = kSkins[int(fract(ph * 13.7) * 3.99)] * light;
  vHair = kHairs[int(fract(ph * 29.3) * 3.99)] * light;
  vTrousers = kTrousers * light;
  vFog = uFogColor * (1.0 - fog);
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Mixes the member's colours by the sheet's weights. Dividing by alpha gives a filtered edge texel
// its full colour: with alpha 0.5 and red 0.5 the result is the whole shirt colour, not half of
// it. The discard below 0.4 also keeps that divisor away from zero. What alpha leaves over goes to
// the trousers, so alpha 1 with red 0.3 gives 0.7 of them. The flat inputs must match the vertex
// shader's outputs in name and type.
const char* const kCrowdFragment = R"(in vec2 vUv;
flat in vec3 vShirt;
flat in vec3 vSkin;
flat in vec3 vHair;
flat in vec3 vTrousers;
flat in vec3 vFog;
flat in float vLod;
uniform sampler2D uSheet;
out vec4 oColor;
void main() {
  vec4 m = textureLod(uSheet, vUv, vLod);
  if (m.a < 0.4) discard;
  vec3 c = (m.r * vShirt + m.g * vSkin + m.b * vHair +
            max(m.a - m.r - m.g - m.b, 0.0) * vTrousers) / m.a;
  oColor = vec4(c + vFog, 1.0);
}
)";

// One member as the GPU reads it: 11 floats, 44 bytes, without padding. The fields feed attribute
// locations 1, 2 and 3, so a change here also needs the vertex shader, pointInstances() and the
// initialiser in buffer() changed.
struct CrowdInstance {
  float seat[4];
  float shirt[4];
  float look[3];
};

// With a buffer bound, GL takes the pointer argument as a byte offset into it; nothing is
// dereferenced.
const void* offsetPtr(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The members' attributes of the bound vertex array from member `first` on (the instance
// buffer bound): how a run of them is drawn without a base instance, which GL 3.3 and WebGL 2
// lack.
void pointInstances(std::size_t first) {
  const GLsizei stride = sizeof(CrowdInstance);
  // For member 20 the base is 20 * 44 = 880 bytes, so its seat is read from 880, its shirt from
  // 896 and its look from 912. Instance 0 of the next call is then member 20.
  const std::size_t base = first * sizeof(CrowdInstance);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        offsetPtr(base + offsetof(CrowdInstance, seat)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        offsetPtr(base + offsetof(CrowdInstance, shirt)));
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride,
                        offsetPtr(base + offsetof(CrowdInstance, look)));
}

// The card's corners per vertex, the members per instance.
void makeVertexArray(const CrowdInstance* data, std::size_t count, GLuint quadVbo, GLuint quadIbo,
                     GLuint& vao, GLuint& vbo) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glVertexAttribDivisor(0, 0);
  // The index buffer binding is stored in the vertex array, so this must come while `vao` is
  // bound. The array buffer binding is not stored: each attribute keeps the buffer that was bound
  // when its pointer was set, which is why the corners are pointed at before `vbo` is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(CrowdInstance)), data,
               GL_STATIC_DRAW);
  for (GLuint loc = 1; loc <= 3; ++loc) {
    glEnableVertexAttribArray(loc);
    // A divisor of 1 steps these once per card, while the corners at location 0 step per vertex.
    glVertexAttribDivisor(loc, 1);
  }
  pointInstances(0);
  glBindVertexArray(0);
}

}  // namespace

GlCrowds::~GlCrowds() {
  for (auto& [serial, b] : buffers_) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
  }
  if (program_) glDeleteProgram(program_);
  if (sheet_) glDeleteTextures(1, &sheet_);
  if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
  if (quadIbo_) glDeleteBuffers(1, &quadIbo_);
}

// Made the first time a crowd is drawn; a failure leaves the crowds out and says so once.
bool GlCrowds::ready() {
  // Set before the work starts, `tried_` makes a failed build final: later calls return false
  // without compiling or logging again.
  if (tried_) return ok_;
  tried_ = true;
  // The defines passed to the shader repeat these constants by hand. Changing one in the header
  // stops the build here until the text below is changed with it.
  static_assert(kCrowdCardWidth == 0.7f && kCrowdCardTop == 0.95f && kCrowdSeatedWidth == 0.56f &&
                    kCrowdSeatedTop == 0.83f,
                "the shader's cards below");
  std::string error;
  program_ = linkProgram(glsl::source(kCrowdVertex,
                                      "#define CARD_WIDTH 0.7\n#define CARD_TOP 0.95\n"
                                      "#define SEATED_WIDTH 0.56\n#define SEATED_TOP 0.83\n"),
                         glsl::source(kCrowdFragment), &error);
  if (!program_) {
    debugLog("crowd " + error);
    return false;
  }
  auto loc = [&](const char* n) { return glGetUniformLocation(program_, n); };
  viewProj_ = loc("uViewProj");
  time_ = loc("uTime");
  excite_ = loc("uExcite");
  lightDir_ = loc("uLightDir");
  lightColor_ = loc("uLightColor");
  ambient_ = loc("uAmbient");
  skyAmb_ = loc("uSkyAmb");
  groundAmb_ = loc("uGroundAmb");
  camPos_ = loc("uCamPos");
  fogColor_ = loc("uFogColor");
  fogDensity_ = loc("uFogDensity");
  sheetLoc_ = loc("uSheet");
  texelsPerCard_ = loc("uTexelsPerCard");

  // No vertex array bound: binding the index buffer would hand it to the mesh drawn last.
  glBindVertexArray(0);
  // Two triangles sharing the diagonal from corner 0 to corner 2. These two buffers serve every
  // crowd's vertex array, so they have to exist before makeVertexArray() runs.
  const float corners[8] = {-0.5f, 0, 0.5f, 0, 0.5f, 1, -0.5f, 1};
  const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glGenBuffers(1, &quadIbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  ok_ = true;
  return true;
}

// The shared sheet: made here if no loading screen made it before, uploaded once per version.
void GlCrowds::bindSheet() {
  // Leaves the sheet bound on the active texture unit, also when nothing is uploaded. The shader
  // samples unit 0, so that unit has to be the active one.
  Texture& sheet = crowdSheet();
  sheet.drawPending();
  if (!sheet_) glGenTextures(1, &sheet_);
  glBindTexture(GL_TEXTURE_2D, sheet_);
  // While the pixels are empty the stored version stays as it was, so the upload is tried again on
  // the next call.
  if (sheetVersion_ == sheet.version || sheet.rgba.empty()) return;
  sheetVersion_ = sheet.version;
  sheetHeight_ = sheet.height;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sheet.width, sheet.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               sheet.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Nearest texel of the nearest level: a software rasteriser pays for every texel it blends,
  // and the mask's levels keep distant figures from shimmering.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  // The shader picks a level itself with textureLod, so the smaller levels must be rebuilt after
  // each upload or distant cards would show old pixels.
  glGenerateMipmap(GL_TEXTURE_2D);
}

GlCrowds::Buffer& GlCrowds::buffer(Crowd& crowd) {
  // A new serial finds no entry and gets a fresh buffer; the one under the old serial is no longer
  // marked and goes at the end of draw(). References into a map stay valid while other crowds are
  // added.
  Buffer& b = buffers_[crowd.serial()];
  b.used = true;
  // The vertex array's name tells whether the buffer was built. A crowd without members gets one
  // too, with count 0, so it is not rebuilt each frame.
  if (b.vao) return b;
  const std::vector<CrowdMember>& members = crowd.members();
  std::vector<CrowdInstance> data;
  data.reserve(members.size());
  for (const CrowdMember& m : members)
    data.push_back({{m.seat.x, m.seat.y, m.seat.z, m.facing},
                    {m.shirt.r, m.shirt.g, m.shirt.b, m.height},
                    {m.phase, m.mirrored ? 1.0f : 0.0f, m.crop}});
  makeVertexArray(data.data(), data.size(), quadVbo_, quadIbo_, b.vao, b.vbo);
  b.count = static_cast<GLsizei>(data.size());
  return b;
}

// When all goes well three calls return false, false, true. If the program cannot be made the
// first call already returns true, so a caller that loops until true does not hang.
bool GlCrowds::prepare() {
  if (prepared_ == 0) {
    prepared_ = 1;
    return !ready();
  }
  if (!ok_ || prepared_ >= 3) return true;
  glActiveTexture(GL_TEXTURE0);
  // The step is counted as it is tested: the call that finds 1 loads the sheet and returns, the
  // call that finds 2 goes on to the trial draw.
  if (prepared_++ == 1) {
    bindSheet();
    glBindTexture(GL_TEXTURE_2D, 0);
    return false;
  }
  glUseProgram(program_);
  const Mat4 identity;
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, identity.m);
  glUniform1i(sheetLoc_, 0);
  bindSheet();
  // The state the crowd is drawn in: depth tested and written, not blended, not culled.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // A zeroed member has height 0, which puts all four corners on its seat: the triangles have no
  // area and cover no pixel, yet the draw call still goes through with this program, state and
  // vertex layout.
  const CrowdInstance one{};
  GLuint vao = 0, vbo = 0;
  makeVertexArray(&one, 1, quadVbo_, quadIbo_, vao, vbo);
  glBindVertexArray(vao);
  glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, 1);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(1, &vbo);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  return true;
}

void GlCrowds::draw(const std::vector<Crowd*>& crowds, const CrowdView& view, DrawStats& stats) {
  // Clears the marks that buffer() sets again for each crowd drawn; the loop at the end frees
  // whatever is still unmarked. With no crowds, or no program, that is every buffer.
  for (auto& [serial, b] : buffers_) b.used = false;
  if (!crowds.empty() && ready()) {
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, view.viewProj.m);
    glUniform1f(time_, view.time);
    const DrawLight& l = view.light;
    glUniform3f(lightDir_, l.direction.x, l.direction.y, l.direction.z);
    glUniform3f(lightColor_, l.color.r * l.intensity, l.color.g * l.intensity,
                l.color.b * l.intensity);
    glUniform1f(ambient_, l.ambient);
    glUniform3f(skyAmb_, view.skyAmbient.r, view.skyAmbient.g, view.skyAmbient.b);
    glUniform3f(groundAmb_, view.groundAmbient.r, view.groundAmbient.g, view.groundAmbient.b);
    glUniform3f(camPos_, view.camPos.x, view.camPos.y, view.camPos.z);
    glUniform3f(fogColor_, view.fog.r, view.fog.g, view.fog.b);
    glUniform1f(fogDensity_, view.fogDensity);
    glUniform1i(sheetLoc_, 0);
    bindSheet();
    // Texels per pixel for a card one unit high at distance one. With a sheet 128 texels high and
    // 640 pixels per unit this is 0.2; a card 1.25 high at distance 10 then gets 0.2 * 10 / 1.25 =
    // 1.6 texels per pixel, and seen from the front log2 gives 0.68, so level 1 is read.
    glUniform1f(texelsPerCard_, static_cast<float>(sheetHeight_) / view.pixelsPerUnit);
    glDisable(GL_CULL_FACE);
    for (Crowd* c : crowds) {
      Buffer& b = buffer(*c);
      if (b.count == 0) continue;
      glUniform1f(excite_, c->excitement);
      glBindVertexArray(b.vao);
      // Binding the vertex array does not bring this buffer back, and pointInstances() points at
      // whichever array buffer is bound.
      glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
      // The runs in view, neighbours joined into one call: a software rasteriser sets up every
      // card it is given, on the one thread that feeds all the others.
      const std::vector<CrowdSpan>& spans = c->spans();
      // The index advances inside the body. Take four spans of 20 members with the third out of
      // view: the first call draws 40 from member 0, the third span is skipped, the second call
      // draws 20 from member 60.
      for (std::size_t i = 0; i < spans.size();) {
        if (outsideView(view.viewProj, spans[i].lo, spans[i].hi)) {
          ++i;
          continue;
        }
        const std::size_t first = spans[i].first;
        std::size_t count = 0;
        // The first pass repeats tests that have just held, so at least one span is taken and the
        // outer loop always moves on. Joining relies on spans following the order in which the
        // members were uploaded.
        for (; i < spans.size() && spans[i].first == first + count &&
               !outsideView(view.viewProj, spans[i].lo, spans[i].hi);
             ++i)
          count += spans[i].count;
        pointInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        // Adds to the totals it is given and never resets them.
        ++stats.drawCalls;
        stats.triangles += 2 * static_cast<int>(count);
      }
    }
    glBindVertexArray(0);
  }
  // A crowd not drawn this frame has gone with its scene or is switched off: its members go
  // back to the GPU only when it shows again.
  for (auto it = buffers_.begin(); it != buffers_.end();)
    if (!it->second.used) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      // erase() hands back the next entry, so only the other branch steps the iterator.
      it = buffers_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace zd
