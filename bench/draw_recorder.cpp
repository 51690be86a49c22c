/*
 * Puts its own versions of two SDL draw functions in front of SDL's, notes their calls in the
 * living DrawRecorder and forwards them. The file-wide pointer `recording` links the two sides:
 * the recorder's constructor sets it and its destructor clears it. Replay calls SDL's functions
 * directly, so its own draws are not recorded.
 */
#include "bench/draw_recorder.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {

bench::DrawRecorder* recording = nullptr;

template <typename F>
F Next(const char* name) {
  // RTLD_NEXT searches past this program's own definition; finding that one instead would make the
  // forwarding call itself without end.
  void* found = dlsym(RTLD_NEXT, name);
  if (!found) throw std::runtime_error(std::string("SDL has no ") + name);
  return reinterpret_cast<F>(found);
}

using CopyEx = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*,
                       SDL_RendererFlip);
using FillRect = int (*)(SDL_Renderer*, const SDL_FRect*);

CopyEx RealCopyEx() {
  static const CopyEx real = Next<CopyEx>("SDL_RenderCopyExF");
  return real;
}
FillRect RealFillRect() {
  static const FillRect real = Next<FillRect>("SDL_RenderFillRectF");
  return real;
}

}  // namespace

extern "C" int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                                 const SDL_FRect* dst, double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
  // A DrawCall has no field for a source rect or a centre, so while recording, such a copy throws,
  // as does one without a destination.
  if (recording && dst && !src && !centre) {
    bench::DrawCall call;
    call.texture = texture;
    call.dst = *dst;
    call.angle = angle;
    call.flip = flip;
    // Colour, opacity and blend mode belong to the texture, not to the call, so they are read now,
    // before a later draw can change them.
    SDL_GetTextureColorMod(texture, &call.r, &call.g, &call.b);
    SDL_GetTextureAlphaMod(texture, &call.a);
    SDL_GetTextureBlendMode(texture, &call.blend);
    recording->calls.push_back(call);
  } else if (recording) {
    throw std::logic_error("a copy with a source rect or a centre: the bare loop does not replay those");
  }
  return RealCopyEx()(renderer, texture, src, dst, angle, centre, flip);
}

extern "C" int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
  if (recording && rect) {
    bench::DrawCall call;
    call.dst = *rect;
    SDL_GetRenderDrawColor(renderer, &call.r, &call.g, &call.b, &call.a);
    SDL_GetRenderDrawBlendMode(renderer, &call.blend);
    recording->calls.push_back(call);
  }
  return RealFillRect()(renderer, rect);
}

namespace bench {

DrawRecorder::DrawRecorder() {
  if (recording) throw std::logic_error("one draw recorder at a time");
  recording = this;
}

DrawRecorder::~DrawRecorder() { recording = nullptr; }

void Replay(SDL_Renderer* renderer, const std::vector<DrawCall>& calls) {
  // SDL_RenderClear fills with the current draw colour, which the last replayed fill may have
  // changed.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  for (const DrawCall& c : calls) {
    if (c.texture) {
      SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(c.texture, c.a);
      SDL_SetTextureBlendMode(c.texture, c.blend);
      RealCopyEx()(renderer, c.texture, nullptr, &c.dst, c.angle, nullptr, c.flip);
    } else {
      SDL_SetRenderDrawBlendMode(renderer, c.blend);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      RealFillRect()(renderer, &c.dst);
    }
  }
}

}  // namespace bench
