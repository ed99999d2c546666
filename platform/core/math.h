/*
 * Small value types for vectors, rotations and transforms, with the arithmetic shared by code that
 * places and moves things. Vec3 carries positions and directions, Quat turns them, and Mat4
 * combines scale, rotation, translation and projection. Angles cross the interface in degrees and
 * are turned into radians inside. Default values are neutral: zero vectors, no rotation, the
 * identity matrix.
 */
#pragma once
// World axes: +x right, +y up, +z forward (towards the goal / the far court).
// Rotations follow the left-hand rule of that frame: +90 degrees about y turns +z into +x.
#include <algorithm>
#include <cmath>

namespace zd {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact comparison of each component, with no tolerance for rounding.
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root where only a comparison is needed; compare it with a squared limit.
  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  // A length of 1e-6 or less gives the zero vector, not NaN, so callers can test for a missing
  // direction as lookRotation does.
  Vec3 normalized() const {
    float l = length();
    return l > 1e-6f ? *this / l : Vec3{};
  }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: up x forward is right, and swapping the operands negates the result.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component; for one factor on all three use operator*.
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// t is not clamped, so values outside 0..1 run past the ends.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Lands exactly on the target instead of overshooting: from 0 to 10 with a step of 4 gives 4, 8,
// 10.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float l = d.length();
  // The second test keeps a zero distance out of the division when maxStep is negative.
  if (l <= maxStep || l < 1e-9f) return to;
  return from + d / l * maxStep;
}
// std::clamp requires lo <= hi.
inline float clampf(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }

// x, y, z are the axis times the sine of half the angle, and w is its cosine.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees);
  // Applied z first, then x, then y (roll, pitch, yaw).
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
  // Rotation whose +z looks along `forward` with +y as close to `up` as possible.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  Vec3 toEuler() const;  // degrees, each in [0, 360)
  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const;
  // Only the conjugate, which undoes the rotation just for a unit quaternion; call normalized()
  // first if the length may have drifted.
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  // Compares components, so q and -q differ here although they turn a vector the same way.
  bool operator==(const Quat&) const = default;
};

// Expects unit quaternions; t = 0 gives a and t = 1 gives b, possibly with all signs flipped.
Quat slerp(Quat a, Quat b, float t);

// Column-major 4x4, as OpenGL wants it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Columns are contiguous, so at(0, 3), the x translation, is m[12].
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  static Mat4 identity() { return {}; }
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 transformDirection(Vec3 d) const;
  // x, y, z after the perspective divide; w before it.
  Vec3 project(Vec3 p, float* wOut = nullptr) const;
  Mat4 inverse() const;
};

}  // namespace zd
