/*
 * Turns the scene's draw list into GL calls for one frame, and can issue the same kinds of draw
 * early to warm the driver up. A frame runs from the clear through collecting, texture and
 * instance uploads and per-frame uniforms to the crowds, solid batches, blob shadows, blended
 * items and ribbons. Solids, blobs and blended items share drawBatch, which reads from the one
 * instance buffer filled beforehand. Impl remembers the program, texture, winding and culling it
 * last set, so code that changes these directly must bring the fields back in step before the next
 * batch. init must succeed before drawing.
 */
#include "platform/render/gl_renderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/time.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_crowd.h"
#include "platform/render/gl_resources.h"
#include "platform/render/render_settings.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"

namespace zd {

using namespace gl;

namespace {

// With a buffer bound, GL reads the pointer argument of an attribute call as a byte offset into
// that buffer.
const void* offsetPtr(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

#ifdef __EMSCRIPTEN__
// WebGL names itself only; the renderer behind it is told by an extension, where the browser
// offers it.
EM_JS(char*, zd_webgl_renderer, (), {
  var gl = GLctx;
  var ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
  var name = ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : "";
  return stringToNewUTF8(name || "");
});
#endif

bool softwareRasterizer() {
#ifdef __EMSCRIPTEN__
  char* unmasked = zd_webgl_renderer();
  std::string name = unmasked ? unmasked : "";
  // stringToNewUTF8 hands over memory from malloc, so it is freed here, once the std::string holds
  // its own copy.
  std::free(unmasked);
#else
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString gives null when it fails, for example with no current context; that counts as
  // hardware.
  if (!r) return false;
  std::string name = r;
#endif
  // A case-sensitive search anywhere in the name, since drivers add versions and CPU details
  // around these words.
  for (const char* soft : {"llvmpipe", "softpipe", "SWR", "Software", "SwiftShader"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

// The draw pass: the GL state it sets, remembered so a batch changes only what differs.
struct GlRenderer::Impl {
  GlResources res;
  GlCrowds crowds;
  DrawList list;
  DrawStats stats;
  // The lit program in use, compared by address. Null means some other program, or none, is
  // current, so the next use() calls GL.
  const LitProgram* bound = nullptr;
  GLuint instanceVbo = 0;
  GLuint boundTex = 0;
  bool frontCw = true;
  bool culling = true;
  std::size_t warmed = 0;  // draw states done by prepareDraws
  Texture warmTexture;     // stands for the scene's textures (same format and filtering)
  Texture warmGround;      // and for those without levels on a software rasteriser

  // Runs before the members are destroyed and needs the context still current. An id of 0 means
  // the texture was never uploaded.
  ~Impl() {
    if (warmTexture.glId) glDeleteTextures(1, &warmTexture.glId);
    if (warmGround.glId) glDeleteTextures(1, &warmGround.glId);
  }

  // Works on the active texture unit, which the callers set to unit 0. A bind made elsewhere goes
  // unseen here, so boundTex has to be reset after it.
  void bindTexture(GLuint t) {
    if (t == boundTex) return;
    glBindTexture(GL_TEXTURE_2D, t);
    boundTex = t;
  }

  void use(const LitProgram& p) {
    if (bound == &p) return;
    glUseProgram(p.id);
    bound = &p;
  }

  void drawBatch(const DrawItem& first, std::size_t instanceIndex, std::size_t count,
                 bool blendedPass);
};

// Draws `count` instances that share the first item's mesh, material, texture and flags, starting
// at `instanceIndex` in the instance buffer. The per-frame uniforms and the item's texture must be
// ready by now; this sets just what varies by batch.
void GlRenderer::Impl::drawBatch(const DrawItem& first, std::size_t instanceIndex,
                                 std::size_t count, bool blendedPass) {
  const Material* m = first.material;
  // Plain colours skip the texture fetch, much of a software rasteriser's cost per pixel.
  use(res.lit(first.cutout, first.texture || first.shadow));
  const LitProgram& p = *bound;
  Color c = m ? m->color : Color::white();
  glUniform4f(p.color, c.r, c.g, c.b, c.a);
  glUniform1i(p.unlit, m && m->unlit ? 1 : 0);
  // A blended cut-out keeps its faint edges and drops almost nothing, while a solid one cannot
  // fade and is cut at half alpha.
  glUniform1f(p.alphaCut, blendedPass ? 0.004f : 0.5f);
  glUniform1i(p.twoSided, first.twoSided ? 1 : 0);
  bindTexture(res.texture(first));
  bool cw = !first.mirrored;  // a mirrored object turns its triangles over
  // Winding and culling are kept apart: a mirrored item flips which side counts as front, a
  // two-sided one turns culling off.
  if (cw != frontCw) {
    glFrontFace(cw ? GL_CW : GL_CCW);
    frontCw = cw;
  }
  bool cull = !first.twoSided;
  if (cull != culling) {
    if (cull) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    culling = cull;
  }
  // Fetched before the vertex array is bound, because making a new capsule mesh binds arrays of
  // its own and leaves none bound.
  const GpuMesh& mesh = res.mesh(first.mesh);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // OpenGL 3.3 has no base instance for a draw, so the batch's start goes into the attribute
  // offsets instead. With instanceIndex 8, every pointer below starts 8 * sizeof(DrawInstance)
  // bytes in. The pointers are stored in the mesh's vertex array, which is why they are set again
  // for each batch.
  const std::size_t base = instanceIndex * sizeof(DrawInstance);
  const GLsizei stride = sizeof(DrawInstance);
  // A mat4 attribute takes four consecutive locations, one per column: 3 to 6 here. The normal
  // matrix further down takes 9 to 11 in the same way.
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(
        3 + col, 4, GL_FLOAT, GL_FALSE, stride,
        offsetPtr(base + offsetof(DrawInstance, model) + col * 4 * sizeof(float)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                        offsetPtr(base + offsetof(DrawInstance, uv)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        offsetPtr(base + offsetof(DrawInstance, tint)));
  for (GLuint col = 0; col < 3; ++col)
    glVertexAttribPointer(
        9 + col, 3, GL_FLOAT, GL_FALSE, stride,
        offsetPtr(base + offsetof(DrawInstance, normal) + col * 3 * sizeof(float)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(mesh.count / 3 * count);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

const DrawStats& GlRenderer::stats() const { return impl_->stats; }

// Uploading binds the texture without telling boundTex, so the unit is cleared again afterwards.
bool GlRenderer::prepareTexture(Texture& t) {
  glActiveTexture(GL_TEXTURE0);
  const bool uploaded = impl_->res.uploadTexture(t);
  if (uploaded) glBindTexture(GL_TEXTURE_2D, 0);
  return uploaded;
}

bool GlRenderer::init(std::string* error) { return impl_->res.init(error); }

namespace {

// What drawScenes draws with: program, blending (with the depth write off), culling, the
// shadows' polygon offset and texture.
enum class WarmProgram { Cutout, Textured, Plain, Ribbon, Crowd };
enum class WarmTexture { None, Scene, Ground, Blob };
struct WarmState {
  WarmProgram program;
  bool blend, cull, offset;
  WarmTexture texture;
};

// prepareDraws walks this table in order, and Impl::warmed is an index into it, so an entry's
// place is also its progress mark.
constexpr WarmState kWarmStates[] = {
    {WarmProgram::Textured, false, true, false, WarmTexture::Scene},
    {WarmProgram::Textured, false, false, false, WarmTexture::Ground},
    {WarmProgram::Plain, false, true, false, WarmTexture::None},
    {WarmProgram::Cutout, false, true, false, WarmTexture::Scene},
    {WarmProgram::Textured, true, true, true, WarmTexture::Blob},
    {WarmProgram::Textured, true, true, false, WarmTexture::Scene},
    {WarmProgram::Plain, true, true, false, WarmTexture::None},
    {WarmProgram::Cutout, true, true, false, WarmTexture::Scene},
    {WarmProgram::Textured, false, false, false, WarmTexture::Scene},
    {WarmProgram::Plain, false, false, false, WarmTexture::None},
    {WarmProgram::Cutout, false, false, false, WarmTexture::Scene},
    {WarmProgram::Textured, true, false, false, WarmTexture::Scene},
    {WarmProgram::Plain, true, false, false, WarmTexture::None},
    {WarmProgram::Cutout, true, false, false, WarmTexture::Scene},
    {WarmProgram::Ribbon, true, false, false, WarmTexture::None},
    {WarmProgram::Crowd, false, false, false, WarmTexture::None},
};

}  // namespace

// Can be called again and again: each call carries on from the entry where the last one ran out of
// time, and once all are done it returns at once.
bool GlRenderer::prepareDraws(double budgetMs) {
  Impl& s = *impl_;
  constexpr std::size_t kCount = std::size(kWarmStates);
  if (s.warmed >= kCount) return true;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // Filled on the first call alone. The copy is made before either texture is uploaded, so each
  // gets a GL name of its own and the destructor deletes two different ones.
  if (s.warmTexture.rgba.empty()) {
    s.warmTexture.width = s.warmTexture.height = 2;
    s.warmTexture.rgba.assign(2 * 2 * 4, 255);
    s.warmTexture.version = 1;
    s.warmGround = s.warmTexture;
    // On a software rasteriser this selects plain linear filtering without mip levels, the other
    // sampling state a scene texture can have.
    s.warmGround.softwareMipmaps = false;
  }
  glActiveTexture(GL_TEXTURE0);
  s.res.uploadTexture(s.warmTexture);
  s.res.uploadTexture(s.warmGround);
  DrawItem quad;
  quad.mesh = {MeshKind::Quad, 0, 0};
  DrawItem blob = quad;
  blob.shadow = true;
  DrawItem textured = quad;
  textured.texture = &s.warmTexture;
  DrawItem ground = quad;
  ground.texture = &s.warmGround;
  // One instance in the corner pixel; whatever it leaves, the frame's clear covers.
  DrawInstance one{};
  // Steps of 5 walk the diagonal of a 4x4 matrix (0, 5, 10, 15), and steps of 4 that of a 3x3 (0,
  // 4, 8), so both become identities.
  for (int i = 0; i < 4; ++i) one.model[i * 5] = 1;
  for (int i = 0; i < 3; ++i) one.normal[i * 4] = 1;
  one.uv[0] = one.uv[1] = 1;
  one.tint[0] = one.tint[1] = one.tint[2] = one.tint[3] = 1;
  static const std::vector<DrawInstance> instances(1, one);
  static const std::vector<RibbonVertex> ribbon(3);
  const Mat4 identity;
  glViewport(0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  s.frontCw = true;
  s.culling = true;
  s.bound = nullptr;
  s.boundTex = 0;
  // Asked after a step, not before, so even a budget of zero gets one step done per call and the
  // warm-up still ends.
  auto spent = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs;
  };
  while (s.warmed < kCount) {
    const WarmState& w = kWarmStates[s.warmed];
    if (w.program == WarmProgram::Crowd) {
      // Its own program and state, in a few steps, each about as long as one of ours.
      if (s.crowds.prepare()) ++s.warmed;
      s.culling = false;
      if (spent()) break;
      continue;
    }
    ++s.warmed;
    if (w.blend) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    glDepthMask(w.blend ? GL_FALSE : GL_TRUE);
    if (w.offset) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1, -1);
    }
    if (w.program == WarmProgram::Ribbon) {
      glUseProgram(s.res.ribbonProgram());
      s.bound = nullptr;
      glUniformMatrix4fv(s.res.ribbonViewProj(), 1, GL_FALSE, identity.m);
      s.res.uploadRibbons(ribbon);
      glDisable(GL_CULL_FACE);
      s.culling = false;
      glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
      const DrawItem& item = w.texture == WarmTexture::Blob     ? blob
                             : w.texture == WarmTexture::Scene  ? textured
                             : w.texture == WarmTexture::Ground ? ground
                                                                : quad;
      // A copy, so the flags set for this entry do not carry over into the templates that later
      // entries use.
      DrawItem it = item;
      it.cutout = w.program == WarmProgram::Cutout;
      it.twoSided = !w.cull;
      // Picks the program by the same rule as drawBatch, so the uniforms set here land on the one
      // it draws with.
      const LitProgram& p = s.res.lit(it.cutout, it.texture || it.shadow);
      s.use(p);
      glUniform1i(p.tex, 0);
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, identity.m);
      s.instanceVbo = s.res.uploadInstances(instances);
      s.drawBatch(it, 0, 1, w.blend);
    }
    if (w.offset) glDisable(GL_POLYGON_OFFSET_FILL);
    if (spent()) break;
  }
  // The warm-up draws are not part of any frame, so their counts are thrown away.
  s.stats = {};
  glBindVertexArray(0);
  glUseProgram(0);
  s.bound = nullptr;
  s.boundTex = 0;
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  return s.warmed >= kCount;
}

void GlRenderer::drawScenes(const SceneManager& scenes, int width, int height) {
  Impl& s = *impl_;
  s.stats = {};
  glViewport(0, 0, width, height);
  Camera* cam = Camera::main();
  Color bg = cam ? cam->background : Color::black();
  glClearColor(bg.r, bg.g, bg.b, 1);
  // glClear obeys the depth mask: with depth writes off, the old depth values would survive the
  // clear.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Without a main camera the frame is just cleared to black, and the stats stay at zero.
  if (!cam) return;

  const Vec3 camPos = cam->object().position();
  // Pixels covered by one unit at distance 1. With a height of 720 and a 60 degree field of view:
  // 360 / tan(30°), about 624.
  const float pixelsPerUnit = 0.5f * height / std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
  Mat4 viewProj = cam->projectionMatrix() * cam->viewMatrix();
  glActiveTexture(GL_TEXTURE0);
  DrawList& list = s.list;
  list.collect(scenes, camPos, pixelsPerUnit);
  list.build();
  // Done before any draw, since drawBatch looks up texture ids without uploading. The uploads bind
  // textures behind the cache's back, hence the reset of boundTex below.
  for (const DrawItem& it : list.solid()) s.res.prepareTexture(it);
  for (const DrawItem& it : list.blended()) s.res.prepareTexture(it);
  s.instanceVbo = s.res.uploadInstances(list.instances());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  s.culling = true;
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  s.frontCw = true;
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  s.boundTex = 0;
  glBindTexture(GL_TEXTURE_2D, 0);
  const DrawLight& light = list.light();
  const Color& sky = RenderSettings::skyAmbient;
  const Color& ground = RenderSettings::groundAmbient;
  // Uniform values belong to a program, not to the context, so all three variants get the frame's
  // values now and batches can switch between them freely.
  for (const LitProgram* p :
       {&s.res.lit(true, true), &s.res.lit(false, true), &s.res.lit(false, false)}) {
    glUseProgram(p->id);
    glUniform1i(p->tex, 0);
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(p->lightDir, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(p->lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform1f(p->ambient, light.ambient);
    glUniform3f(p->skyAmb, sky.r, sky.g, sky.b);
    glUniform3f(p->groundAmb, ground.r, ground.g, ground.b);
    glUniform3f(p->camPos, camPos.x, camPos.y, camPos.z);
    // The fog takes the background colour, so distant objects fade into what the screen was
    // cleared to.
    glUniform3f(p->fogColor, bg.r, bg.g, bg.b);
    glUniform1f(p->fogDensity, std::max(RenderSettings::fogDensity, 0.0f));
    s.bound = p;
  }

  // Before the solids: the crowd's cut-outs are shaded whatever covers them, while the stands
  // behind them are then spared wherever someone sits.
  CrowdView crowdView{viewProj,
                      camPos,
                      light,
                      sky,
                      ground,
                      bg,
                      std::max(RenderSettings::fogDensity, 0.0f),
                      static_cast<float>(Time::time),
                      0.5f * static_cast<float>(height) * cam->projectionMatrix().at(1, 1)};
  s.crowds.draw(list.crowds(), crowdView, s.stats);
  // Drawing crowds changes state outside the cache, so the cached fields and GL are brought back
  // in step for the solid batches.
  if (!list.crowds().empty()) {
    s.bound = nullptr;
    s.boundTex = 0;
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_CULL_FACE);
    s.culling = true;
  }

  // The solids' instances lie at the start of the buffer in batch order. Batches of 3, 5 and 2
  // start at instances 0, 3 and 8.
  std::size_t at = 0;
  for (const DrawBatch& b : list.batches()) {
    s.drawBatch(list.solid()[b.first], at, b.count, false);
    at += b.count;
  }

  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.25 drawn over 1 gives 0.25
  // + 0.75 = 1, where the colour factors would give 0.0625 + 0.75 = 0.8125.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the solids' depth but write none, so they cannot
  // hide what is blended after them.
  glDepthMask(GL_FALSE);

  // Blob shadows lie just above the ground and never hide each other: one batch.
  if (!list.blobs().empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the blobs slightly towards the viewer in depth, so they do not flicker against the
    // ground they almost touch.
    glPolygonOffset(-1, -1);
    s.drawBatch(list.blobs().front(), list.blobBase(), list.blobs().size(), true);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Back to front, one at a time, so they blend over each other in the right order.
  for (std::size_t i = 0; i < list.blended().size(); ++i)
    s.drawBatch(list.blended()[i], list.blendedBase() + i, 1, true);

  list.buildRibbons(Time::time);
  if (!list.ribbons().empty()) {
    glUseProgram(s.res.ribbonProgram());
    // The ribbon program is not a LitProgram, so the cache cannot name it and is emptied.
    s.bound = nullptr;
    glUniformMatrix4fv(s.res.ribbonViewProj(), 1, GL_FALSE, viewProj.m);
    s.res.uploadRibbons(list.ribbons());
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.ribbons().size()));
    ++s.stats.drawCalls;
  }

  // Leave a plain state for the overlays.
  glBindVertexArray(0);
  glUseProgram(0);
  s.bound = nullptr;
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
}

}  // namespace zd
