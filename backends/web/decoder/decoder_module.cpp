// The picture decoder module that the page's decoder workers run
// (moonbay-decoder.js and .wasm; web/decoder_worker.js is its glue): the SDL
// backend's own decode code on the same SDL2 and SDL2_image, so a picture's
// pixels are the desktop's.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/sdl/picture_decode.h"

extern "C" {

// One decode's outcome; the worker's script reads the first six (32-bit) fields.
struct MoonbayDecoded {
  int width;
  int height;
  int pitch;
  int flags;  // 1: an SVG (rasterised at the asked size), 2: fully opaque
  unsigned char* pixels;  // `height` rows of `pitch` bytes, or null with `error`
  char* error;
  SDL_Surface* surface;
};

// Decodes `length` bytes of the file `name` at `width`×`height` (for an SVG)
// into the SDL pixel format `format`. The outcome is the caller's to free.
EMSCRIPTEN_KEEPALIVE MoonbayDecoded* moonbay_decode(const unsigned char* bytes, int length, int width, int height,
                                                    unsigned format, const char* name) {
  auto* out = new MoonbayDecoded{};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, length);
  sdl::DecodedPicture picture = rw ? sdl::DecodePicture(rw, name, {width, height}, format)
                                   : sdl::DecodedPicture{.error = std::string("cannot read ") + name + " (" + SDL_GetError() + ")"};
  if (rw) SDL_RWclose(rw);
  if (!picture.surface) {
    out->error = strdup(picture.error.c_str());
    return out;
  }
  out->surface = picture.surface;
  out->width = picture.surface->w;
  out->height = picture.surface->h;
  out->pitch = picture.surface->pitch;
  out->pixels = static_cast<unsigned char*>(picture.surface->pixels);
  out->flags = (picture.scalable ? 1 : 0) | (picture.opaque ? 2 : 0);
  return out;
}

EMSCRIPTEN_KEEPALIVE void moonbay_decoded_free(MoonbayDecoded* decoded) {
  if (!decoded) return;
  SDL_FreeSurface(decoded->surface);
  std::free(decoded->error);
  delete decoded;
}

}  // extern "C"
