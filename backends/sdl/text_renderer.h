#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "backends/sdl/font_table.h"
#include "backends/sdl/line_layout.h"
#include "backends/sdl/texture_cache.h"
#include "engine/ui/ui.h"

namespace sdl {

struct TextImage {
  SDL_Texture* texture = nullptr;  // white glyphs on transparent; tint with colour and alpha mods
  PixelSize size;
  std::uint64_t version = 0;  // a new one for every texture made
};

// The width of a run of text in a font, as SDL2_ttf draws it.
MeasureText TtfMeasure(TTF_Font* font);

// What a label `fontSize` high and `width` wide is rendered at when `k`
// window pixels make one unit of its own: its font's pixel size (below 1,
// nothing is drawn) and the width its lines wrap at (0: a label that does
// not wrap breaks at line breaks only).
struct LabelPixels {
  int fontSize = 0;
  int wrapWidth = 0;
};
LabelPixels LabelPixelsAt(float fontSize, bool wrap, float width, float k);

// Labels rendered with SDL2_ttf into textures, kept while they are drawn.
class TextRenderer {
 public:
  TextRenderer(SDL_Renderer* renderer, FontTable& fonts) : renderer(renderer), fonts(fonts) {}
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Drops the labels that were not drawn for a while.
  void BeginFrame();
  // The text in the font asset at a pixel size, wrapped at `wrapWidth` pixels
  // (0: only at line breaks) with its lines aligned as `align` says. Nothing
  // for an empty text or a font without a file.
  std::optional<TextImage> Render(const std::string& fontId, int pixelSize, const std::string& text, int wrapWidth,
                                  engine::TextAlign align);
  void Clear();

 private:
  struct Entry {
    TextImage image;
    std::uint64_t lastUse = 0;
  };
  SDL_Renderer* renderer;
  FontTable& fonts;
  std::unordered_map<std::string, Entry> entries;
  std::uint64_t frame = 0;
  std::uint64_t versions = 0;
};

}  // namespace sdl
