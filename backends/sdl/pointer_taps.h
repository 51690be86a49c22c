#pragma once
#include <SDL.h>

#include <optional>

#include "engine/core/math.h"

namespace sdl {

// Taps from SDL's pointer events: a left click (pressed and released) or a
// lifted finger. Touches are not also taken as the mouse events SDL makes of
// them, nor the other way round.
class PointerTaps {
 public:
  // The output pixel (the renderer's, which differ from window points on
  // high-density displays) that this event taps, when it ends a tap.
  std::optional<engine::Vec2> TapOf(const SDL_Event& event, SDL_Window* window, SDL_Renderer* renderer);

 private:
  bool mousePressed = false;
};

}  // namespace sdl
