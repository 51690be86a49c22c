/*
 * Decodes a picture stream, telling SVG from other kinds by its content, then converts the pixels
 * if needed and checks them for transparency. On failure the surface is null and the error is set.
 * The stream is left open for the caller to close.
 */
#include "backends/sdl/picture_decode.h"

#include <SDL_image.h>

namespace sdl {
namespace {

bool IsOpaque(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (f->Amask == 0) return true;
  // Answering false here costs only blending, never a wrong picture.
  if (f->BytesPerPixel != 4) return false;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, in bytes, since they may be padded.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) return false;
  }
  return true;
}

}  // namespace

DecodedPicture DecodePicture(SDL_RWops* rw, const std::string& name, PixelSize size, Uint32 format) {
  DecodedPicture r;
  r.scalable = IMG_isSVG(rw) != 0;
  r.surface = r.scalable ? IMG_LoadSizedSVG_RW(rw, size.w, size.h) : IMG_Load_RW(rw, 0);
  if (!r.surface) {
    r.error = "cannot decode " + name + " (" + IMG_GetError() + ")";
    return r;
  }
  if (r.surface->format->format != format) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(r.surface, format, 0);
    SDL_FreeSurface(r.surface);
    r.surface = converted;
    if (!r.surface) {
      r.error = "cannot convert " + name + " (" + SDL_GetError() + ")";
      return r;
    }
  }
  r.opaque = IsOpaque(r.surface);
  return r;
}

}  // namespace sdl
