#pragma once
#include "platform/core/math.h"

namespace zd {

class Object;

// What a solid contact tells each of the two objects that began touching.
struct Contact {
  Object* other = nullptr;
  Vec3 point;
  Vec3 normal;            // points from the other object towards this one
  Vec3 relativeVelocity;  // this object's velocity minus the other's
};

}  // namespace zd
