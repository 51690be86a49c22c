#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/scene_renderer.h"
#include "engine/core/error_or.h"

namespace sdl {

// Draws frames with SDL's software renderer into a surface: screenshots in
// headless runs (no display, no video driver needed) and pixel tests.
class OffscreenRenderer {
 public:
  OffscreenRenderer(const std::filesystem::path& contentDir, int width = static_cast<int>(engine::Runtime::kCanvasWidth),
                    int height = static_cast<int>(engine::Runtime::kCanvasHeight),
                    std::size_t textureBudget = TextureCache::kFollowCanvas);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // The runtime's current frame with every picture decoded; the surface stays
  // this renderer's and holds the frame until the next call. Null when SDL
  // could not make a software renderer (the reason is logged).
  SDL_Surface* Render(engine::Runtime& runtime);
  // Renders and writes a PNG; false with the reason.
  engine::ErrorOr<void> SavePng(engine::Runtime& runtime, const std::filesystem::path& file);

  // For drawing frame by frame, as a window does (pictures may be pending).
  SceneRenderer* Scene() { return scene.get(); }
  SDL_Surface* Surface() { return surface; }
  SDL_Renderer* Renderer() { return renderer; }

 private:
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> scene;
};

}  // namespace sdl
