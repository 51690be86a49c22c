/*
 * Converts between Euler angles and quaternions, applies and compares rotations, and inverts 2D
 * affine maps. Nothing here normalises, so the quaternion code relies on unit input.
 */
#include "engine/core/math.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float Wrap360(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  // Rounding noise just below zero would read as a full turn: -0.0001 becomes 359.9999 and then 0.
  if (w >= 359.9995f) w = 0;
  return w;
}
}  // namespace

Quat Quat::AxisAngle(Vec3 axis, float degrees) {
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::FromEuler(Vec3 degrees) {
  return AxisAngle({0, 1, 0}, degrees.y) * AxisAngle({1, 0, 0}, degrees.x) * AxisAngle({0, 0, 1}, degrees.z);
}

Vec3 Quat::ToEuler() const {
  // Inverse of Ry * Rx * Rz: read x from the matrix element m12 = -sin(x).
  const float m12 = 2 * (y * z - w * x);
  float ex, ey, ez;
  if (std::fabs(m12) < 0.99999f) {
    ex = std::asin(-m12);
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    // Within about 0.26 degrees of straight up or down, y and z turn about nearly the same axis
    // and cannot be told apart, so z becomes 0 and y takes the whole turn.
    ex = m12 < 0 ? 3.14159265f / 2 : -3.14159265f / 2;
    ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    ez = 0;
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Vec3 Quat::Rotate(Vec3 v) const {
  const Quat p{0, v.x, v.y, v.z};
  const Quat r = (*this) * p * Inverse();
  return {r.x, r.y, r.z};
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
          a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

bool Quat::SameRotation(Quat o, float epsilon) const {
  const float dot = w * o.w + x * o.x + y * o.y + z * o.z;
  return std::fabs(std::fabs(dot) - 1.0f) < epsilon;
}

bool Affine2::Invert(Affine2& out) const {
  const float det = a * d - b * c;
  // A map that flattens the plane has no inverse; out is left untouched.
  if (std::fabs(det) < 1e-9f) return false;
  const float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // Uses the inverted matrix just stored, so it must come last. Scale 2 with t (4, 6) gives scale
  // 0.5 with t (-2, -3).
  out.t = {-(out.a * t.x + out.b * t.y), -(out.c * t.x + out.d * t.y)};
  return true;
}

}  // namespace engine
