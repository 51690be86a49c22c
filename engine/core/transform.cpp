/*
 * Derives world values by recursing up the parents on every call, with nothing cached; the canvas
 * matrix is built from them, and the hit test inverts that matrix.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

Vec3 Transform::Position() const {
  const GameObject* parent = owner.Parent();
  if (!parent) return localPosition;
  const Transform& p = parent->transform();
  // The parent's scale applies before its rotation: a child at x 10 under an unturned parent at x
  // 100 with scale 2 lands at 120.
  return p.Position() + p.Rotation().Rotate(Scale(p.LossyScale(), localPosition));
}

Quat Transform::Rotation() const {
  const GameObject* parent = owner.Parent();
  return parent ? parent->transform().Rotation() * localRotation : localRotation;
}

Vec3 Transform::LossyScale() const {
  const GameObject* parent = owner.Parent();
  return parent ? Scale(parent->transform().LossyScale(), localScale) : localScale;
}

void Transform::SetRotation(Quat world) {
  const GameObject* parent = owner.Parent();
  // Rotation() multiplies parent by local, so the parent's inverse has to stand on the left to
  // cancel out.
  localRotation = parent ? parent->transform().Rotation().Inverse() * world : world;
}

Affine2 Transform::LocalToCanvas() const {
  // Project the 3D rotation and scale onto the canvas plane: a picture turned
  // about its vertical axis narrows, one turned by 180 degrees mirrors.
  const Quat r = Rotation();
  const Vec3 s = LossyScale();
  const Vec3 ex = r.Rotate({s.x, 0, 0});
  const Vec3 ey = r.Rotate({0, s.y, 0});
  const Vec3 p = Position();
  Affine2 m;
  m.a = ex.x;
  m.c = ex.y;
  m.b = ey.x;
  m.d = ey.y;
  m.t = {p.x, p.y};
  return m;
}

bool Transform::ContainsCanvasPoint(Vec2 point) const {
  Affine2 inverse;
  // A zero x or y scale flattens the rect and leaves no inverse, so no point hits it.
  if (!LocalToCanvas().Invert(inverse)) return false;
  const Vec2 local = inverse.Apply(point);
  return local.x >= -size.x / 2 && local.x <= size.x / 2 && local.y >= -size.y / 2 && local.y <= size.y / 2;
}

}  // namespace engine
