#pragma once
#include "engine/core/math.h"

namespace engine {

class GameObject;

// Canvas space: x to the right, y downwards, in canvas pixels. A root object's
// position is its centre on the canvas; a child's is its centre relative to the
// centre of its parent. `size` is the object's rect; hit tests and drawing use
// the rect centred on the position, then rotated and scaled.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner(owner) {}

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};
  Vec2 size;

  Vec3 Position() const;  // world (canvas) position
  Quat Rotation() const;  // world rotation
  Vec3 LossyScale() const;
  void SetRotation(Quat world);  // keeps the parent's rotation out of the local one
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::FromEuler(degrees); }
  Vec3 EulerAngles() const { return Rotation().ToEuler(); }

  // Local rect coordinates (centre 0,0) to canvas coordinates.
  Affine2 LocalToCanvas() const;
  bool ContainsCanvasPoint(Vec2 point) const;

 private:
  GameObject& owner;
};

}  // namespace engine
