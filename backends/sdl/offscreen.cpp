/*
 * Draws a runtime's frame in memory and can turn it into a PNG file. The constructor builds
 * surface, renderer and scene in that order, each resting on the one before; if either of the
 * first two fails, scene stays null, which Render answers with null and SavePng with an error.
 * SavePng encodes the whole picture before it opens the file, so a failed encode leaves an
 * existing file as it was.
 */
#include "backends/sdl/offscreen.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"

namespace sdl {
namespace {

// SDL's file stream does not report a write that fails when it is flushed
// (a full disk, /dev/full): the PNG is made in memory and written here, where
// every failure is seen.
engine::ErrorOr<void> WritePng(SDL_Surface* frame, const std::filesystem::path& file) {
  std::string bytes;
  SDL_RWops* memory = SDL_AllocRW();
  if (!memory) return engine::Error(std::string("no memory for the picture: ") + SDL_GetError());
  // The stream holds only a pointer to the string, so bytes must outlive it.
  memory->hidden.unknown.data1 = &bytes;
  memory->size = [](SDL_RWops*) -> Sint64 { return -1; };
  memory->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  memory->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
  memory->write = [](SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) -> std::size_t {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL counts written items, not bytes: returning count reports the whole write as done.
    return count;
  };
  memory->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  // The 1 has SDL_image close the stream, which frees it through the close callback; memory must
  // not be touched after this call.
  if (IMG_SavePNG_RW(frame, memory, 1) != 0)
    return engine::Error("cannot make the PNG for " + file.string() + ": " + IMG_GetError());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check that reports errors has to come after it.
  if (out) out.close();
  if (!out) return engine::Error("cannot write " + file.string() + ": " + std::strerror(errno));
  return {};
}

}  // namespace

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
  // Teardown runs against the order of construction: the scene destroys its textures while their
  // renderer still exists, and the renderer goes before the surface it draws into.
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
  return WritePng(frame, file);
}

}  // namespace sdl
