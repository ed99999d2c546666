/*
 * Holds the GLSL text for lit instanced meshes and for ribbons, and joins a body to its version
 * line and defines. The lit pair works out light and fog per vertex or per pixel, as VERTEX_LIGHT
 * says, and its varyings differ between the two, so both stages need the same value. GLSL doesn't
 * read an undefined name in #if as 0, so each switch a lit body tests must be defined as 0 or 1.
 */
#include "platform/render/gl_shaders.h"

namespace zd::glsl {

#ifdef __EMSCRIPTEN__
// GLSL ES gives fragment shaders no default float precision; without one the bodies' plain floats
// would not compile.
const char* const kPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* const kPrelude = "#version 330 core\n";
#endif

// Fog is linear in the texel, so its factor goes into both terms. With colour 1, mul 0.8, add 0.1,
// fog 0.5 and fog colour 0.6, vMul is 0.4 and vAdd 0.35; a texel of 0.5 gives 0.55, the same as
// lighting it to 0.5 and then fogging.
const char* const kLitVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;  // takes locations 3 to 6
layout(location = 7) in vec4 iUv;     // xy scale, zw offset
layout(location = 8) in vec4 iTint;
layout(location = 9) in mat3 iNormal;  // 9 to 11: the model's inverse transpose, made once
uniform mat4 uViewProj;
out vec2 vUv;
#if VERTEX_LIGHT
uniform vec4 uColor;
uniform int uUnlit;
uniform int uTwoSided;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
// The fragment is texel.rgb * vMul + vAdd: light, tint and fog folded into two terms.
out vec3 vMul;
out vec3 vAdd;
out float vAlpha;
#else
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vTint;
#endif
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vUv = aUv * iUv.xy + iUv.zw;
  gl_Position = uViewProj * w;
#if VERTEX_LIGHT
  vec4 c = uColor * iTint;
  vec3 toEye = uCamPos - w.xyz;
  vec3 mul = vec3(1.0);
  vec3 add = vec3(0.0);
  if (uUnlit == 0) {
    vec3 n = normalize(iNormal * aNormal);
    // Two-sided surfaces are flat: the side the eye is on is the side that faces it.
    if (uTwoSided != 0 && dot(n, toEye) < 0.0) n = -n;
    vec3 l = -uLightDir;
    float diff = max(dot(n, l), 0.0);
    vec3 amb = uAmbient * mix(uGroundAmb, uSkyAmb, 0.5 + 0.5 * n.y);
    vec3 v = normalize(toEye);
    float s = max(dot(n, normalize(l + v)), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;  // to the 32nd
    float r = 1.0 - max(dot(n, v), 0.0);
    mul = amb + uLightColor * diff;
    add = uLightColor * (s * 0.15 * diff) + (r * r * r * 0.12 * uAmbient) * uSkyAmb;
  }
  float fog = exp(-dot(toEye, toEye) * uFogDensity * uFogDensity);
  vMul = c.rgb * mul * fog;
  vAdd = add * fog + uFogColor * (1.0 - fog);
  vAlpha = c.a;
#else
  vWorld = w.xyz;
  vNormal = iNormal * aNormal;
  vTint = iTint;
#endif
}
)";

// In the per-pixel branch the triangle's winding turns the normal, through gl_FrontFacing, so
// uTwoSided isn't declared. The cut there comes before the lighting, on alpha already multiplied
// by colour and tint.
const char* const kLitFragment = R"(in vec2 vUv;
uniform sampler2D uTex;
uniform float uAlphaCut;
out vec4 oColor;
#if VERTEX_LIGHT
in vec3 vMul;
in vec3 vAdd;
in float vAlpha;
void main() {
#if TEXTURED
  vec4 t = texture(uTex, vUv);
  vec4 c = vec4(t.rgb * vMul + vAdd, t.a * vAlpha);
#else
  vec4 c = vec4(vMul + vAdd, vAlpha);
#endif
#if CUTOUT
  if (c.a < uAlphaCut) discard;
#endif
  oColor = c;
}
#else
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vTint;
uniform vec4 uColor;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
void main() {
#if TEXTURED
  vec4 c = uColor * vTint * texture(uTex, vUv);
#else
  vec4 c = uColor * vTint;
#endif
#if CUTOUT
  if (c.a < uAlphaCut) discard;
#endif
  vec3 toEye = uCamPos - vWorld;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float diff = max(dot(n, l), 0.0);
    vec3 amb = uAmbient * mix(uGroundAmb, uSkyAmb, 0.5 + 0.5 * n.y);
    vec3 v = normalize(toEye);
    float s = max(dot(n, normalize(l + v)), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;  // to the 32nd
    float r = 1.0 - max(dot(n, v), 0.0);
    c.rgb = c.rgb * (amb + uLightColor * diff) + uLightColor * (s * 0.15 * diff) +
            (r * r * r * 0.12 * uAmbient) * uSkyAmb;
  }
  float d2 = dot(toEye, toEye) * uFogDensity * uFogDensity;
  c.rgb = mix(uFogColor, c.rgb, exp(-d2));
  oColor = c;
}
#endif
)";

// Slot 1 is a colour here but a normal in the lit shader, so ribbons need a vertex array of their
// own.
const char* const kRibbonVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kRibbonFragment = R"(in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

std::string source(const char* body, std::string_view defines) {
  std::string s = kPrelude;
  // #version must come before any define. The defines need a closing newline, or the body's first
  // line would run into the last of them.
  s += defines;
  s += body;
  return s;
}

}  // namespace zd::glsl
