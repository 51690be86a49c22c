// The least an SDL2 page can do, for comparing the game's start against: one
// 1170x2080 texture (a phone's 390x693 CSS pixels at pixel ratio 3) drawn
// every frame, on the same Emscripten and SDL2 as the game. The page learns of
// the first drawn frame through Module.firstFrame.
#include <SDL.h>
#include <emscripten.h>
#include <stdint.h>
#include <stdlib.h>

enum { Width = 1170, Height = 2080 };
static SDL_Renderer* renderer;
static SDL_Texture* texture;
static int frames;

static void Frame(void) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {}
  SDL_RenderCopy(renderer, texture, NULL, NULL);
  SDL_RenderPresent(renderer);
  if (++frames == 1) EM_ASM(if (Module.firstFrame) Module.firstFrame(););
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, Width, Height, 0);
  renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
  texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, Width, Height) : NULL;
  uint32_t* pixels = malloc(sizeof(uint32_t) * Width * Height);
  if (!texture || !pixels) return 1;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) pixels[y * Width + x] = 0xff000000u | (y * 255 / Height) << 16 | (x * 255 / Width);
  SDL_UpdateTexture(texture, NULL, pixels, Width * sizeof(uint32_t));
  free(pixels);
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
