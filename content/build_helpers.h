#pragma once
// Small builders the scenes share: materials, drawn objects, box colliders, balls, people.
#include <string>

#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/render/assets.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace zd {
class Animator;
class CharacterModel;
class PlayerData;
}  // namespace zd

namespace zd::content {

// The registry's material of this name, set to this colour (each build starts from the scene's
// colour, whatever play did to it); see-through when asked or when the colour is.
Material& material(const std::string& name, Color c, bool transparent = false);
Material& texturedMaterial(const std::string& name, Texture& t, Color c = Color::white(),
                           bool transparent = false);

// An object drawn as one mesh of this size, at a world position or one relative to its parent.
Object& meshObject(Scene& s, Object* parent, const std::string& name, MeshKind kind, Vec3 pos,
                   Vec3 size, Material* mat);
Object& localMeshObject(Scene& s, Object* parent, const std::string& name, MeshKind kind,
                        Vec3 localPos, Vec3 size, Material* mat);

Collider& boxCollider(Object& o, Vec3 size, float bounce = 0, float friction = 0.6f,
                      Vec3 centre = {});

// A ball: drawn as a sphere, a continuous rigid body, a sphere collider.
struct BallSpec {
  float radius = 0.1f;
  float mass = 0.4f;
  float angularDrag = 0.05f;
  float bounce = 0;
  float friction = 0.6f;
};
Rigidbody& ballBody(Object& o, const BallSpec& spec, Material* mat);

// A person dressed in a catalogue record's skin material, for the menus' 3D backdrops. Faces
// +z of its object; `kind` names its own materials.
CharacterModel& person(Object& o, const PlayerData& record, const std::string& kind);
// An animator that knows the idle, select, celebrate, kick and run states of a person.
Animator& personAnimator(Object& o);

}  // namespace zd::content
