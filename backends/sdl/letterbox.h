#pragma once
#include <optional>

#include "engine/core/math.h"

namespace sdl {

// Where the portrait canvas sits in a window: scaled uniformly to fit, centred,
// with bars on the two sides that do not fit.
struct Letterbox {
  float scale = 1;  // output pixels per canvas pixel
  engine::Vec2 offset;  // output pixel of the canvas's top-left corner

  static Letterbox Fit(int outputWidth, int outputHeight);
  engine::Vec2 ToOutput(engine::Vec2 canvasPoint) const { return offset + canvasPoint * scale; }
  // The canvas point under an output pixel; nothing inside the bars.
  std::optional<engine::Vec2> ToCanvas(engine::Vec2 outputPoint) const;
};

}  // namespace sdl
