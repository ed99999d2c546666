#pragma once
// The renderer's shaders as text, written once for both GLSL targets: each body is put behind
// a prelude (the version line and precisions) and the build's defines.
#include <string>
#include <string_view>

namespace zd::glsl {

// Desktop OpenGL 3.3 core. A GLSL ES 3.00 build (WebGL 2) takes "#version 300 es" with
// default precisions instead; the bodies use nothing either lacks.
extern const char* const kPrelude;

// Meshes are drawn in instanced batches: the model matrix, the texture transform and a tint
// come with each instance, so a crowd of one material is a single draw.
extern const char* const kLitVertex;
// Built twice: with CUTOUT 1, texels under uAlphaCut are dropped. Without it the shader never
// discards, which lets a software rasteriser skip hidden pixels before shading them.
extern const char* const kLitFragment;
// Trails: world positions with a colour each, already faded.
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;

// The prelude, then `defines` (whole lines), then the body.
std::string source(const char* body, std::string_view defines = {});

}  // namespace zd::glsl
