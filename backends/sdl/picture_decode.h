#pragma once
#include <SDL.h>

#include <string>

namespace sdl {

struct PixelSize {
  int w = 0, h = 0;
};

// A picture file's pixels, ready to become a texture.
struct DecodedPicture {
  SDL_Surface* surface = nullptr;  // in the asked format, or null with `error`
  bool scalable = false;           // an SVG: rasterised at the asked size
  bool opaque = false;             // every pixel fully opaque: it may be copied without blending
  std::string error;
};

// Decodes a picture (an SVG rasterised at `size`, any other kind SDL_image
// reads at its own size) and brings it into `format`, the renderer's texture
// format, so that drawing it is a plain copy. `name` names the file in errors.
// The desktop's decode threads and the browser's decoder workers both decode
// with this, so their pixels are the same.
DecodedPicture DecodePicture(SDL_RWops* rw, const std::string& name, PixelSize size, Uint32 format);

}  // namespace sdl
