#include "content/stands.h"

#include <cmath>

#include "content/build_helpers.h"
#include "platform/render/crowd.h"

namespace zd::content {

Object& stand(Scene& s, Object* parent, const std::string& name, const StandSpec& spec,
              const StandLook& look, Crowd& crowd) {
  // Local frame: the crowd looks along +z, the rows climb towards -z.
  Object& root = s.createObject(name, parent);
  root.setPosition(spec.front);
  root.setRotation(Quat::euler(0, spec.facing, 0));
  const float top = spec.firstSeat + (spec.rows - 1) * spec.rowRise;
  const float depth = spec.rows * spec.rowDepth;
  // Each row a step one rise high on the one before (the first down to the ground): nothing
  // hidden inside the stand for a software rasteriser to cover and throw away.
  for (int r = 0; r < spec.rows; ++r) {
    const float seat = spec.firstSeat + r * spec.rowRise;
    const float bottom = r == 0 ? 0 : seat - spec.rowRise;
    localMeshObject(s, &root, name + "Row" + std::to_string(r), MeshKind::Box,
                    {0, (seat + bottom) * 0.5f, -(r + 0.5f) * spec.rowDepth},
                    {spec.length, seat - bottom, spec.rowDepth}, look.steps);
  }
  // A plain wall below the front row: a calm band behind whatever stands before the stand.
  localMeshObject(s, &root, name + "Front", MeshKind::Box, {0, spec.firstSeat * 0.5f, 0.1f},
                  {spec.length, spec.firstSeat - 0.1f, 0.2f}, look.wall);
  const float roofY = top + 4.2f;
  const float wallHeight = spec.roof && look.roof ? roofY : top + 2.6f;
  // The back wall from the top row up: below that the rows hide it.
  const float backFrom = top - spec.rowRise;
  localMeshObject(s, &root, name + "Back", MeshKind::Box,
                  {0, (wallHeight + backFrom) * 0.5f, -depth - 0.3f},
                  {spec.length + 1.2f, wallHeight - backFrom, 0.6f}, look.wall);
  for (float side : {-1.0f, 1.0f})
    localMeshObject(s, &root, name + "End", MeshKind::Box,
                    {side * (spec.length * 0.5f + 0.3f), wallHeight * 0.5f, -depth * 0.5f - 0.3f},
                    {0.6f, wallHeight, depth + 0.6f}, look.wall);
  if (spec.roof && look.roof) {
    // Over the back two thirds, on thin columns at the back wall, open towards the pitch.
    const float roofDepth = depth * 0.75f + 1.5f;
    localMeshObject(s, &root, name + "Roof", MeshKind::Box,
                    {0, roofY, -depth - 0.6f + roofDepth * 0.5f},
                    {spec.length + 1.6f, 0.35f, roofDepth}, look.roof);
  }

  // The seats in world space: the first of the front row, then along and back.
  const Quat turn = Quat::euler(0, spec.facing, 0);
  CrowdBlock b;
  const float pitch = 0.62f;
  b.seats = static_cast<int>(spec.length / pitch);
  b.rows = spec.rows;
  b.along = turn * Vec3{pitch, 0, 0};
  b.rowStep = turn * Vec3{0, spec.rowRise, -spec.rowDepth};
  b.origin = spec.front +
             turn * Vec3{-(b.seats - 1) * pitch * 0.5f, spec.firstSeat, -spec.rowDepth * 0.45f};
  b.facing = spec.facing;
  b.fill = spec.fill;
  crowd.blocks.push_back(b);
  return root;
}

namespace {

void floodlight(Scene& s, Object* parent, const std::string& name, Vec3 foot, float height,
                Vec3 aim, Material* mast, Material* lamps) {
  Object& root = s.createObject(name, parent);
  root.setPosition(foot);
  Vec3 toAim = aim - (foot + Vec3{0, height, 0});
  float yaw = std::atan2(toAim.x, toAim.z) / kDeg2Rad;
  float flat = std::sqrt(toAim.x * toAim.x + toAim.z * toAim.z);
  float tilt = std::atan2(-toAim.y, flat) / kDeg2Rad;
  root.setRotation(Quat::euler(0, yaw, 0));
  localMeshObject(s, &root, name + "Mast", MeshKind::Cylinder, {0, height * 0.5f, 0},
                  {0.7f, height, 0.7f}, mast);
  // The bank faces the pitch, tipped down towards it.
  Object& head = s.createObject(name + "Head", &root);
  head.setLocalPosition({0, height + 1.2f, 0.4f});
  head.setLocalRotation(Quat::euler(tilt, 0, 0));
  localMeshObject(s, &head, name + "Frame", MeshKind::Box, {0, 0, -0.15f}, {6.4f, 3.6f, 0.3f},
                  mast);
  for (int row = 0; row < 2; ++row)
    localMeshObject(s, &head, name + "Lamps", MeshKind::Box, {0, row * 1.6f - 0.8f, 0.05f},
                    {5.8f, 1.2f, 0.12f}, lamps);
}

}  // namespace

void cornerFloodlights(Scene& s, Object* parent, const std::string& name, const std::string& look,
                       float x, float nearZ, float farZ, float height, Vec3 aim) {
  Material& mast = material(look + "FloodlightMast", Color::rgb(96, 104, 120));
  Material& lamps = material(look + "FloodlightLamps", Color::rgb(255, 250, 225));
  lamps.unlit = true;
  int i = 0;
  for (float side : {-x, x})
    for (float z : {nearZ, farZ})
      floodlight(s, parent, name + std::to_string(i++), {side, 0, z}, height, aim, &mast, &lamps);
}

}  // namespace zd::content
