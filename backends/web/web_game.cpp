#include "backends/web/web_game.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/letterbox.h"
#include "backends/web/page_bridge.h"
#include "engine/core/log.h"

extern "C" void moonbay_link_sdl_audio_support();

namespace web {
namespace {

constexpr const char* kCanvas = "#canvas";

}  // namespace

WebGame::WebGame(const engine::TypeRegistry& types, WebSettings s) : types(types), settings(std::move(s)) {}

WebGame::~WebGame() {
  StopGame();
  sound.reset();
  scene.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (sdlStarted) SDL_Quit();
}

bool WebGame::Start(std::string& error) {
  // A touch is a tap and a click is a tap: neither is also delivered as the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Keys stay with the page (a browser has its own back key).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no canvas: ") + SDL_GetError();
    return false;
  }
  sdlStarted = true;
  // The canvas's pixels are its CSS size (set by the page) times the device's
  // pixel ratio: the window is made in those pixels, so that mouse, touch and
  // drawing all count them, whichever renderer draws.
  const auto [width, height] = CanvasPixels();
  windowWidth = width;
  windowHeight = height;
  window = SDL_CreateWindow("Moonbay", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
  if (!window) {
    error = std::string("no canvas: ") + SDL_GetError();
    return false;
  }
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  engine::LogInfo("canvas ", ow, "x", oh, " pixels, renderer ", info.name);
  scene = std::make_unique<sdl::SceneRenderer>(renderer, settings.contentDir, settings.textureBudget);
  platform = std::make_unique<WebPlatform>(settings.platform, settings.language);
  moonbay_link_sdl_audio_support();  // keeps the JavaScript SDL's audio calls in the link
  sound = std::make_unique<sdl::SdlSound>(settings.contentDir);
  return StartGame(error);
}

bool WebGame::StartGame(std::string& error) {
  loader = std::make_unique<engine::SceneLoader>(types, settings.contentDir);
  if (auto errors = loader->ReadSceneList(); !errors.empty()) {
    error = errors.front();
    return false;
  }
  store = engine::SaveStore::Open(settings.saveDir);
  ads = std::make_unique<engine::SimulatedAdSdk>(*platform);
  ads->fill = settings.adsFill;
  runtime = std::make_unique<engine::Runtime>(types, *loader,
                                              engine::Services{platform.get(), sound.get(), store.get(), ads.get()});
  if (!runtime->Boot(settings.startScene)) {
    error = runtime->FatalError().value_or("the start scene did not load");
    return false;
  }
  page::SavesCommitted();
  return true;
}

void WebGame::StopGame() {
  // Components may still play sounds or save while they are destroyed.
  runtime.reset();
  loader.reset();
  ads.reset();
  store.reset();
}

bool WebGame::Restart(std::string& error) {
  StopGame();
  // The drawing caches know the old objects by address: start them afresh.
  scene = std::make_unique<sdl::SceneRenderer>(renderer, settings.contentDir, settings.textureBudget);
  drawnScene = -1;
  redraw = true;
  if (!StartGame(error)) {
    failure = error;
    runtime.reset();
    return false;
  }
  return true;
}

std::string WebGame::FatalError() const {
  if (runtime && runtime->FatalError()) return *runtime->FatalError();
  return failure.empty() ? "the game stopped" : failure;
}

void WebGame::SetAdsFill(bool fill) {
  settings.adsFill = fill;
  ads->fill = fill;
}

void WebGame::StepFrames(int frames) {
  for (int i = 0; i < frames && !runtime->FatalError() && !platform->QuitRequested(); ++i)
    runtime->Step(kFrameSeconds);
  page::SavesCommitted();
}

std::pair<int, int> WebGame::CanvasPixels() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
  return {std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
          std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
}

bool WebGame::FollowCanvasSize() {
  const auto [width, height] = CanvasPixels();
  if (width == windowWidth && height == windowHeight) return false;
  windowWidth = width;
  windowHeight = height;
  SDL_SetWindowSize(window, width, height);
  return true;
}

void WebGame::TapAt(engine::Vec2 outputPoint) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  if (auto canvas = sdl::Letterbox::Fit(w, h).ToCanvas(outputPoint)) runtime->GetInput().QueueTap(*canvas);
}

void WebGame::Handle(const SDL_Event& event) {
  if (auto point = pointer.TapOf(event, window, renderer)) {
    TapAt(*point);
    return;
  }
  switch (event.type) {
    case SDL_RENDER_DEVICE_RESET:
      // The WebGL context was lost and restored: every texture went with it.
      scene = std::make_unique<sdl::SceneRenderer>(renderer, settings.contentDir, settings.textureBudget);
      drawnScene = -1;
      redraw = true;
      break;
    case SDL_RENDER_TARGETS_RESET: redraw = true; break;
    default: break;
  }
}

bool WebGame::Frame(double nowMs) {
  const float deltaTime = lastFrameMs < 0 ? kFrameSeconds : static_cast<float>((nowMs - lastFrameMs) / 1000.0);
  lastFrameMs = nowMs;
  if (!runtime) return false;
  if (FollowCanvasSize()) redraw = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  if (!automated) {
    runtime->Step(std::clamp(deltaTime, 0.0f, kMaxFrameSeconds));
    page::SavesCommitted();
  }
  if (runtime->FatalError()) return false;
  Present();
  return true;
}

void WebGame::Present() {
  // A new scene is shown whole once, as a loading step; views within a scene
  // are fetched ahead and never wait.
  const bool newScene = runtime->ActiveSceneIndex() != drawnScene;
  drawnScene = runtime->ActiveSceneIndex();
  // Only a picture that changed is drawn: the canvas keeps showing the last
  // one meanwhile, and a still screen costs no drawing.
  if (!scene->Compose(*runtime, newScene) && !redraw) return;
  scene->Render();
  SDL_RenderPresent(renderer);
  redraw = false;
  page::FramePresented(++presented);
}

}  // namespace web
