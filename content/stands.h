#pragma once
// Stands shared by the football ground and the foot-tennis arena: stepped rows with a crowd
// block on them, a back wall and a roof, and floodlight masts. Drawn only: none of it has a
// collider, so play never meets it.
#include <string>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace zd {
class Crowd;
}

namespace zd::content {

struct StandSpec {
  Vec3 front;         // ground level at the middle of the front row's edge
  float facing = 0;   // degrees about y: the way the crowd looks (0 is +z)
  float length = 40;  // along the front
  int rows = 10;
  float rowDepth = 0.85f;
  float rowRise = 0.45f;
  float firstSeat = 0.9f;  // height of the front row
  float fill = 0.9f;
  bool roof = true;
};

struct StandLook {
  Material* steps = nullptr;
  Material* wall = nullptr;
  Material* roof = nullptr;
};

// The rows, wall and roof as children of `parent`, and a block of seats in `crowd`.
Object& stand(Scene& s, Object* parent, const std::string& name, const StandSpec& spec,
              const StandLook& look, Crowd& crowd);

// Four masts with a bank of lamps at their tops, at (±x, nearZ) and (±x, farZ), each turned
// towards `aim`; named `name`0 to 3, their materials `look`FloodlightMast and …Lamps.
void cornerFloodlights(Scene& s, Object* parent, const std::string& name, const std::string& look,
                       float x, float nearZ, float farZ, float height, Vec3 aim);

}  // namespace zd::content
