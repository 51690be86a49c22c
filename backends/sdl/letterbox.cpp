/*
 * Scales the canvas by the smaller of the two axis ratios and maps output points back through the
 * inverse.
 */
#include "backends/sdl/letterbox.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace sdl {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight) {
  constexpr float w = engine::Runtime::kCanvasWidth;
  constexpr float h = engine::Runtime::kCanvasHeight;
  Letterbox box;
  // An output 2 canvases wide and 3 high gets scale 2, leaving half a canvas height above and
  // below.
  box.scale = std::max(0.0f, std::min(outputWidth / w, outputHeight / h));
  box.offset = {(outputWidth - w * box.scale) / 2, (outputHeight - h * box.scale) / 2};
  return box;
}

std::optional<engine::Vec2> Letterbox::ToCanvas(engine::Vec2 outputPoint) const {
  // An empty output gives scale 0, which cannot be inverted.
  if (scale <= 0) return std::nullopt;
  const engine::Vec2 p = (outputPoint - offset) * (1 / scale);
  if (p.x < 0 || p.y < 0 || p.x >= engine::Runtime::kCanvasWidth || p.y >= engine::Runtime::kCanvasHeight)
    return std::nullopt;
  return p;
}

}  // namespace sdl
