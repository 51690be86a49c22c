#include "backends/sdl/offscreen.h"

#include <SDL_image.h>

#include "engine/core/log.h"

namespace sdl {

OffscreenRenderer::OffscreenRenderer(const std::filesystem::path& contentDir, int width, int height,
                                     std::size_t textureBudget) {
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    engine::LogError("no software renderer: ", SDL_GetError());
    return;
  }
  scene = std::make_unique<SceneRenderer>(renderer, contentDir, textureBudget);
}

OffscreenRenderer::~OffscreenRenderer() {
  scene.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

SDL_Surface* OffscreenRenderer::Render(engine::Runtime& runtime) {
  if (!scene) return nullptr;
  scene->DrawComplete(runtime);
  SDL_RenderPresent(renderer);
  return surface;
}

engine::ErrorOr<void> OffscreenRenderer::SavePng(engine::Runtime& runtime, const std::filesystem::path& file) {
  SDL_Surface* frame = Render(runtime);
  if (!frame) return engine::Error("no software renderer");
  if (IMG_SavePNG(frame, file.c_str()) != 0)
    return engine::Error("cannot write " + file.string() + ": " + IMG_GetError());
  return {};
}

}  // namespace sdl
