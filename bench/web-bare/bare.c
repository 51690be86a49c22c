// The smallest SDL2 page the toolchain makes: one texture of the canvas's
// pixel size drawn every frame. The phone benchmark measures it beside the
// game, from the same compiler and the same SDL2 build.
#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static SDL_Renderer* renderer;
static SDL_Texture* texture;

static void Frame(void) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, NULL, NULL);
  SDL_RenderPresent(renderer);
}

int main(void) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, (int)cssWidth, (int)cssHeight, SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  Uint32* pixels = SDL_malloc((size_t)width * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * width + x] = 0xff000000u | (Uint32)(x * 255 / width) << 16 | (Uint32)(y * 255 / height) << 8 | 0x60;
  SDL_UpdateTexture(texture, NULL, pixels, width * 4);
  SDL_free(pixels);
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
