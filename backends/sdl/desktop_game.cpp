#include "backends/sdl/desktop_game.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"

namespace sdl {

DesktopGame::DesktopGame(const engine::TypeRegistry& types, DesktopSettings s) : types(types), settings(std::move(s)) {}

DesktopGame::~DesktopGame() {
  // Components may still play sounds or save while they are destroyed.
  runtime.reset();
  loader.reset();
  ads.reset();
  store.reset();
  sound.reset();
  scene.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (sdlStarted) SDL_Quit();
}

std::filesystem::path DesktopGame::SaveFolder(const std::filesystem::path& chosen) {
  if (!chosen.empty()) return chosen;
  const char* explicitDir = std::getenv("MOONBAY_SAVE_DIR");
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if ((explicitDir && *explicitDir) || (dataHome && !*dataHome)) return engine::DefaultSaveFolder();
  char* pref = SDL_GetPrefPath("", "moonbay");
  if (!pref) return engine::DefaultSaveFolder();
  std::filesystem::path folder(pref);
  SDL_free(pref);
  return folder;
}

bool DesktopGame::Start(std::string& error) {
  // Content that cannot be used is said before any window opens.
  loader = std::make_unique<engine::SceneLoader>(types, settings.contentDir);
  if (auto errors = loader->ReadSceneList(); !errors.empty()) {
    error = errors.front();
    return false;
  }
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A touch is a tap and a click is a tap: neither is also delivered as the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  sdlStarted = true;

  int width = settings.windowWidth, height = settings.windowHeight;
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    height = static_cast<int>(engine::Runtime::kCanvasHeight);
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) height = std::min(height, usable.h * 9 / 10);
    width = static_cast<int>(height * engine::Runtime::kCanvasWidth / engine::Runtime::kCanvasHeight);
  }
  window = SDL_CreateWindow("Moonbay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  engine::LogInfo("window ", width, "x", height, ", renderer ", info.name, vsync ? " with vsync" : " without vsync");
  scene = std::make_unique<SceneRenderer>(renderer, settings.contentDir, settings.textureBudget);

  const std::string language =
      settings.language ? *settings.language : LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
  platform = std::make_unique<SdlPlatform>(settings.platform, language, settings.net);
  sound = std::make_unique<SdlSound>(settings.contentDir);

  const auto folder = SaveFolder(settings.saveDir);
  store = engine::SaveStore::Open(folder);
  if (!store) engine::LogError("playing without saving: no save store could be opened in ", folder.string());
  ads = std::make_unique<engine::SimulatedAdSdk>(*platform);
  ads->fill = settings.adsFill;
  runtime = std::make_unique<engine::Runtime>(types, *loader,
                                              engine::Services{platform.get(), sound.get(), store.get(), ads.get()});
  if (!runtime->Boot(settings.startScene)) {
    error = runtime->FatalError().value_or("the start scene did not load");
    return false;
  }
  return true;
}

void DesktopGame::TapAt(engine::Vec2 outputPoint) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  if (auto canvas = Letterbox::Fit(w, h).ToCanvas(outputPoint)) runtime->GetInput().QueueTap(*canvas);
}

void DesktopGame::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed = true; break;
    case SDL_KEYDOWN:
      if (!event.key.repeat &&
          (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        runtime->GetInput().PressBack();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) mousePressed = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && mousePressed) {
        mousePressed = false;
        // Mouse positions are in window points; drawing is in output pixels
        // (they differ on high-density displays).
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        if (ww > 0 && wh > 0)
          TapAt({(event.button.x + 0.5f) * ow / ww, (event.button.y + 0.5f) * oh / wh});
      }
      break;
    case SDL_FINGERUP:
      if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        TapAt({event.tfinger.x * ow, event.tfinger.y * oh});
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture is gone with the device: start the caches afresh.
      scene = std::make_unique<SceneRenderer>(renderer, settings.contentDir, settings.textureBudget);
      drawnScene = -1;
      break;
    default: break;
  }
}

bool DesktopGame::Frame(float deltaTime) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  if (closed) return false;
  runtime->Step(std::clamp(deltaTime, 0.0f, kMaxFrameSeconds));
  if (const auto& fatal = runtime->FatalError()) {
    engine::LogError(*fatal);
    failed = true;
    return false;
  }
  if (platform->QuitRequested()) return false;
  // A new scene is shown whole once, as a loading step; views within a scene
  // are fetched ahead and never wait.
  if (runtime->ActiveSceneIndex() != drawnScene) {
    drawnScene = runtime->ActiveSceneIndex();
    scene->DrawComplete(*runtime);
  } else {
    scene->Draw(*runtime);
  }
  SDL_RenderPresent(renderer);
  return true;
}

int DesktopGame::Run() {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  const int rate = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  const double interval = 1.0 / rate;
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  float deltaTime = static_cast<float>(interval);
  for (;;) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    if (!Frame(deltaTime)) break;
    // Pace by hand without vsync, or when vsync does not block (a hidden
    // window, a virtual display): a present that returns at once is no wait.
    const double busy = (SDL_GetPerformanceCounter() - frameStart) / ticks;
    if (!vsync || busy < interval / 2) {
      if (busy < interval) SDL_Delay(static_cast<Uint32>((interval - busy) * 1000));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    deltaTime = static_cast<float>((now - last) / ticks);
    last = now;
  }
  return failed ? 1 : 0;
}

}  // namespace sdl
