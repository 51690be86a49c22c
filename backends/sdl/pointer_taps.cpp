/*
 * Turns the end of a click or touch into a point in renderer output pixels. A mouse release counts
 * only after a left press seen here, which mousePressed carries between calls. Mouse positions are
 * scaled up from window points, whereas finger positions are fractions of the window.
 */
#include "backends/sdl/pointer_taps.h"

namespace sdl {

std::optional<engine::Vec2> PointerTaps::TapOf(const SDL_Event& event, SDL_Window* window, SDL_Renderer* renderer) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) mousePressed = true;
      return std::nullopt;
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID || !mousePressed)
        return std::nullopt;
      mousePressed = false;
      int ww = 0, wh = 0, ow = 0, oh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      SDL_GetRendererOutputSize(renderer, &ow, &oh);
      if (ww <= 0 || wh <= 0) return std::nullopt;
      // The half aims at the point's centre: x 10 in a 100-point window with 200 output pixels
      // gives 21.
      return engine::Vec2{(event.button.x + 0.5f) * ow / ww, (event.button.y + 0.5f) * oh / wh};
    }
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer, &ow, &oh);
      return engine::Vec2{event.tfinger.x * ow, event.tfinger.y * oh};
    }
    default: return std::nullopt;
  }
}

}  // namespace sdl
