#include "content/build_helpers.h"

namespace zd::content {

Material& material(const std::string& name, Color c, bool transparent) {
  Material& m = Assets::material(name);
  m.color = c;
  m.transparent = transparent || c.a < 1;
  return m;
}

Material& texturedMaterial(const std::string& name, Texture& t, Color c, bool transparent) {
  Material& m = material(name, c, transparent);
  m.mainTexture = &t;
  return m;
}

Object& meshObject(Scene& s, Object* parent, const std::string& name, MeshKind kind, Vec3 pos,
                   Vec3 size, Material* mat) {
  Object& o = s.createObject(name, parent);
  o.setPosition(pos);
  auto* mr = o.addComponent<MeshRenderer>();
  mr->mesh = kind;
  mr->size = size;
  mr->material = mat;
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

}  // namespace zd::content
