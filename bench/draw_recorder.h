#pragma once
#include <SDL.h>

#include <vector>

namespace bench {

// One blit or fill as the renderer asked SDL for it, with the texture's (or
// the renderer's) colour, opacity and blend mode at that moment.
struct DrawCall {
  SDL_Texture* texture = nullptr;  // null: a filled rect
  SDL_FRect dst{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  friend bool operator==(const DrawCall& x, const DrawCall& y) {
    return x.texture == y.texture && x.dst.x == y.dst.x && x.dst.y == y.dst.y && x.dst.w == y.dst.w &&
           x.dst.h == y.dst.h && x.angle == y.angle && x.flip == y.flip && x.r == y.r && x.g == y.g && x.b == y.b &&
           x.a == y.a && x.blend == y.blend;
  }
};

// Catches the draw calls made while it lives. This program defines SDL's
// SDL_RenderCopyExF and SDL_RenderFillRectF, the two calls the scene renderer
// draws with, and passes each call on to SDL unchanged; so a bare loop can
// replay exactly the blits the engine made, on the same textures.
class DrawRecorder {
 public:
  DrawRecorder();
  ~DrawRecorder();
  DrawRecorder(const DrawRecorder&) = delete;
  DrawRecorder& operator=(const DrawRecorder&) = delete;
  std::vector<DrawCall> calls;
};

// The bare loop's frame: clear to black, then every call straight to SDL.
void Replay(SDL_Renderer* renderer, const std::vector<DrawCall>& calls);

}  // namespace bench
