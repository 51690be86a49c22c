/*
 * Turns label texts into white textures with SDL2_ttf and keeps them between frames. Render looks
 * a label up by everything that shapes its pixels; on a miss it opens the font, breaks the lines,
 * rasterises them and uploads the result. BeginFrame advances the clock that ages are measured on
 * and destroys what has gone undrawn too long. The map owns the textures, so a returned image is
 * good only until its entry is evicted or cleared.
 */
#include "backends/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/line_layout.h"

namespace sdl {
namespace {

// A label not drawn for this many frames is rendered again when it returns.
constexpr std::uint64_t kKeepFrames = 120;

int WrappedAlign(engine::TextAlign align) {
  switch (align) {
    case engine::TextAlign::UpperLeft:
    case engine::TextAlign::MiddleLeft:
    case engine::TextAlign::LowerLeft: return TTF_WRAPPED_ALIGN_LEFT;
    case engine::TextAlign::UpperRight:
    case engine::TextAlign::MiddleRight:
    case engine::TextAlign::LowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_CENTER;
  }
}

}  // namespace

MeasureText TtfMeasure(TTF_Font* font) {
  return [font](std::string_view run) {
    if (run.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf wants a terminated string, which a view into a longer text is not.
    const std::string copy(run);
    return TTF_SizeUTF8(font, copy.c_str(), &w, &h) == 0 ? w : 0;
  };
}

// A size of 24 and a width of 100.5 at k = 1.5 give 36 and 150. The wrap width is at least 1,
// since 0 would mean no wrapping.
LabelPixels LabelPixelsAt(float fontSize, bool wrap, float width, float k) {
  return {static_cast<int>(std::lround(fontSize * k)), wrap ? std::max(1, static_cast<int>(std::floor(width * k))) : 0};
}

TextRenderer::~TextRenderer() { Clear(); }

void TextRenderer::Clear() {
  for (auto& [key, e] : entries) SDL_DestroyTexture(e.image.texture);
  entries.clear();
}

void TextRenderer::BeginFrame() {
  ++frame;
  for (auto it = entries.begin(); it != entries.end();) {
    // A label last drawn in frame 10 survives frame 130 and goes in frame 131.
    if (it->second.lastUse + kKeepFrames < frame) {
      SDL_DestroyTexture(it->second.image.texture);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<TextImage> TextRenderer::Render(const std::string& fontId, int pixelSize, const std::string& text,
                                              int wrapWidth, engine::TextAlign align) {
  if (text.empty()) return std::nullopt;
  const int lineAlign = WrappedAlign(align);
  // The text comes last because it may itself contain line breaks.
  std::string key = fontId + '\n' + std::to_string(pixelSize) + '\n' + std::to_string(wrapWidth) + '\n' +
                    std::to_string(lineAlign) + '\n' + text;
  if (auto it = entries.find(key); it != entries.end()) {
    it->second.lastUse = frame;
    return it->second.image;
  }
  TTF_Font* font = fonts.Open(fontId, pixelSize);
  if (!font) return std::nullopt;
  // The alignment is kept in the font, so it is set before each rendering.
  TTF_SetFontWrappedAlign(font, lineAlign);
  // SDL_ttf breaks only at its own line breaks; the layout decides where they go.
  std::string laidOut;
  for (const std::string& line : LayoutLines(text, wrapWidth, TtfMeasure(font), fonts.Phrases().StartsIn(text)))
    laidOut += (laidOut.empty() ? "" : "\n") + line;
  if (laidOut.empty()) return std::nullopt;
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, laidOut.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!surface) return std::nullopt;  // only blanks: nothing to draw
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  const PixelSize size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) return std::nullopt;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  TextImage image{texture, size, ++versions};
  entries[std::move(key)] = {image, frame};
  return image;
}

}  // namespace sdl
