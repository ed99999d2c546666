#include "platform/render/gl_shaders.h"

namespace zd::glsl {

#ifdef __EMSCRIPTEN__
const char* const kPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* const kPrelude = "#version 330 core\n";
#endif

const char* const kLitVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;  // takes locations 3 to 6
layout(location = 7) in vec4 iUv;     // xy scale, zw offset
layout(location = 8) in vec4 iTint;
layout(location = 9) in mat3 iNormal;  // 9 to 11: the model's inverse transpose, made once
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
flat out vec4 vTint;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = iNormal * aNormal;
  vUv = aUv * iUv.xy + iUv.zw;
  vTint = iTint;
  gl_Position = uViewProj * w;
}
)";

const char* const kLitFragment = R"(in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
flat in vec4 vTint;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uUnlit;
uniform float uAlphaCut;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 oColor;
void main() {
  vec4 c = uColor * vTint * texture(uTex, vUv);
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
)";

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
  s += defines;
  s += body;
  return s;
}

}  // namespace zd::glsl
