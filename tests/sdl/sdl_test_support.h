/*
 * Helpers shared by the SDL tests: they make flat-coloured pictures to load, read pixels back from
 * a surface to see what was drawn, and hold process-wide state for the length of a test. Rgb links
 * the two picture halves, since the colour written through Hex can be compared exactly with the
 * one PixelAt returns. EnvGuard and LogCapture undo their changes when they go out of scope.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace sdl_testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 pixel = 0;
  SDL_LockSurface(s);
  // Rows are pitch bytes apart, which can be more than width times pixel size. The position is not
  // checked, so x and y must lie inside the surface.
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(pixel, s->format, &r, &g, &b);
  return {r, g, b};
}

struct Box {
  int x0, y0, x1, y1;  // inclusive; x1 < x0 when empty
  bool Empty() const { return x1 < x0; }
};

// The bounding box of the pixels inside the rect that differ from `background`.
inline Box Inked(SDL_Surface* s, int x, int y, int w, int h, Rgb background = {}) {
  // Starts inside out so that the first differing pixel sets all four edges. With x = 10 and w =
  // 5, x0 is 15 and x1 is 9, which counts as empty; a pixel at 12 makes both 12.
  Box box{x + w, y + h, x - 1, y - 1};
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (!(PixelAt(s, xx, yy) == background)) {
        box.x0 = std::min(box.x0, xx);
        box.y0 = std::min(box.y0, yy);
        box.x1 = std::max(box.x1, xx);
        box.y1 = std::max(box.y1, yy);
      }
  return box;
}

inline void WriteSolidPng(const std::filesystem::path& file, int w, int h, Rgb c) {
  // Saving does not create folders, so the parent folders must exist first.
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b), 255));
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

// "#rrggbb", as SVG fills are written.
inline std::string Hex(Rgb c) {
  // {200, 100, 0} gives "#c86400". Components must be 0 to 255, because a larger one would print
  // more than two digits.
  char s[32];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
  return s;
}

inline std::string SolidSvg(int w, int h, const std::string& fill) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
         "'><rect width='" + std::to_string(w) + "' height='" + std::to_string(h) + "' fill='" + fill + "'/></svg>";
}

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    // Only the first Set of a name records the old value; a later one would otherwise save the
    // test's own value as the one to restore.
    if (!saved.count(name)) {
      const char* old = std::getenv(name);
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved;
};

// Collects log lines for the lifetime of the object.
class LogCapture {
 public:
  LogCapture() {
    // The sink keeps a pointer to this object, so the destructor has to take it out again before
    // the lines are gone.
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { engine::ResetLogSink(); }
  int Count(const std::string& part) const {
    int n = 0;
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

}  // namespace sdl_testing
