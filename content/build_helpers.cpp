/*
 * Turns plain parameters into scene parts: materials, drawn and collidable objects, balls and
 * people. The mesh helpers create a new object under the given parent, while the collider, ball
 * and person helpers add components to an object the caller already has. References to the
 * material or component come back so that callers can adjust them further.
 */
#include "content/build_helpers.h"

#include "content/kits.h"
#include "game/progress/player_data.h"
#include "platform/anim/animator.h"
#include "platform/render/character_model.h"

namespace zd::content {

Material& material(const std::string& name, Color c, bool transparent) {
  Material& m = Assets::material(name);
  m.color = c;
  // An alpha below 1 forces transparency even when the caller passes false: c.a = 0.5 gives true,
  // c.a = 1 leaves the flag to decide.
  m.transparent = transparent || c.a < 1;
  return m;
}

Material& texturedMaterial(const std::string& name, Texture& t, Color c, bool transparent) {
  Material& m = material(name, c, transparent);
  // Only the address is kept, so the texture must outlive its use by the material.
  m.mainTexture = &t;
  return m;
}

namespace {

Object& drawnObject(Scene& s, Object* parent, const std::string& name, MeshKind kind, Vec3 size,
                    Material* mat) {
  Object& o = s.createObject(name, parent);
  auto* mr = o.addComponent<MeshRenderer>();
  mr->mesh = kind;
  mr->size = size;
  mr->material = mat;
  return o;
}

}  // namespace

Object& meshObject(Scene& s, Object* parent, const std::string& name, MeshKind kind, Vec3 pos,
                   Vec3 size, Material* mat) {
  Object& o = drawnObject(s, parent, name, kind, size, mat);
  // The parent is already set by now, so pos is a world position; localMeshObject takes one
  // relative to the parent.
  o.setPosition(pos);
  return o;
}

Object& localMeshObject(Scene& s, Object* parent, const std::string& name, MeshKind kind,
                        Vec3 localPos, Vec3 size, Material* mat) {
  Object& o = drawnObject(s, parent, name, kind, size, mat);
  o.setLocalPosition(localPos);
  return o;
}

Collider& boxCollider(Object& o, Vec3 size, float bounce, float friction, Vec3 centre) {
  auto* c = o.addComponent<Collider>();
  c->shape = ColliderShape::Box;
  c->size = size;
  c->center = centre;
  c->material.bounciness = bounce;
  c->material.friction = friction;
  return *c;
}

Rigidbody& ballBody(Object& o, const BallSpec& spec, Material* mat) {
  auto* look = o.addComponent<MeshRenderer>();
  look->mesh = MeshKind::Sphere;
  // The mesh is sized by diameter, the collider below by radius: radius 0.5 draws a sphere 1
  // across, so both surfaces coincide.
  look->size = Vec3::one() * (2 * spec.radius);
  look->material = mat;
  auto* rb = o.addComponent<Rigidbody>();
  rb->mass = spec.mass;
  rb->continuous = true;
  rb->angularDrag = spec.angularDrag;
  auto* col = o.addComponent<Collider>();
  col->shape = ColliderShape::Sphere;
  col->radius = spec.radius;
  col->material.bounciness = spec.bounce;
  col->material.friction = spec.friction;
  return *rb;
}

Animator& personAnimator(Object& o) {
  auto* a = o.addComponent<Animator>();
  a->states = {{"idle", Pose::Idle},
               {"select", Pose::Select},
               {"celebrate", Pose::Celebrate},
               {"kick", Pose::Kick},
               {"run", Pose::Run}};
  // Must match a name in the list above.
  a->defaultState = "idle";
  a->stateLength = 1.1f;
  return *a;
}

CharacterModel& person(Object& o, const PlayerData& record, const std::string& kind) {
  auto* model = o.addComponent<CharacterModel>();
  model->skin = record.material;
  wear(*model, sideLook(record.side, record.type), "Menu" + kind);
  model->number = 0;  // the kit carries the number
  model->runWhenMoving = false;
  return *model;
}

}  // namespace zd::content
