#pragma once
#include <array>
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3, Vec3) = default;
};
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

// Unit quaternion. Euler angles are in degrees and applied z, then x, then y
// (rotation = Ry * Rx * Rz), the convention of the engines our content tools
// come from.
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  static Quat Identity() { return {}; }
  static Quat AxisAngle(Vec3 axis, float degrees);
  static Quat FromEuler(Vec3 degrees);
  Vec3 ToEuler() const;  // degrees, each in [0, 360)
  Quat Inverse() const { return {w, -x, -y, -z}; }
  Vec3 Rotate(Vec3 v) const;
  friend Quat operator*(Quat a, Quat b);
  // True when both describe the same rotation (q and -q are the same).
  bool SameRotation(Quat other, float epsilon = 1e-4f) const;
};

// A 2D affine map: p' = m * p + t, with m = [[a, b], [c, d]].
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1;
  Vec2 t;
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
  bool Invert(Affine2& out) const;
};

}  // namespace engine
