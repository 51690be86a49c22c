#include "backends/sdl/desktop_game.h"

#include <algorithm>
#include <cmath>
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
  if (wakeUp) SDL_DestroySemaphore(wakeUp);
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

engine::ErrorOr<void> DesktopGame::Start() {
  // Content that cannot be used is said before any window opens.
  MOONBAY_TRY(ReadSceneList());
  MOONBAY_TRY(OpenWindow());
  const std::string language =
      settings.language ? *settings.language : LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
  platform = std::make_unique<SdlPlatform>(settings.platform, language, settings.net);
  sound = std::make_unique<SdlSound>(settings.contentDir, !settings.soundOnGesture);
  return StartGame();
}

engine::ErrorOr<void> DesktopGame::ReadSceneList() {
  loader = std::make_unique<engine::SceneLoader>(types, settings.contentDir);
  if (auto errors = loader->ReadSceneList(); !errors.empty()) return engine::Error(errors.front());
  return {};
}

engine::ErrorOr<void> DesktopGame::OpenWindow() {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A touch is a tap and a click is a tap: neither is also delivered as the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return engine::Error(std::string("no window: ") + SDL_GetError());
  sdlStarted = true;
  wakeEvent = SDL_RegisterEvents(1);
  wakeUp = SDL_CreateSemaphore(0);
  // Without a windowing system there is no event source to sleep on, and SDL
  // waits by polling every millisecond.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  waitPolls = driver == "offscreen" || driver == "dummy";
  // SDL falls back to a driver that draws nowhere when it finds no windowing system; a window
  // nobody sees is only right when it was asked for (SDL_VIDEODRIVER: tests, benchmarks).
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (waitPolls && (asked == nullptr || *asked == '\0')) {
    return engine::Error(
        "no display (SDL found no windowing system to open a window in); play headless (--headless) "
        "or in a browser (./scripts/web serve)");
  }

  int width = settings.windowWidth, height = settings.windowHeight;
  if (width <= 0 || height <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    height = static_cast<int>(engine::Runtime::kCanvasHeight);
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) height = std::min(height, usable.h * 9 / 10);
    width = static_cast<int>(height * engine::Runtime::kCanvasWidth / engine::Runtime::kCanvasHeight);
  }
  window = SDL_CreateWindow("Moonbay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return engine::Error(std::string("no window: ") + SDL_GetError());
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return engine::Error(std::string("no renderer: ") + SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  engine::LogInfo("window ", width, "x", height, ", renderer ", info.name, vsync ? " with vsync" : " without vsync");
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) frameInterval = 1.0 / mode.refresh_rate;
  MakeSceneRenderer();
  return {};
}

engine::ErrorOr<void> DesktopGame::Restart() {
  runtime.reset();
  loader.reset();
  ads.reset();
  store.reset();
  // The drawing caches know the old objects by address.
  MakeSceneRenderer();
  MOONBAY_TRY(ReadSceneList());
  engine::ErrorOr<void> started = StartGame();
  if (started.IsError()) runtime.reset();
  return started;
}

engine::ErrorOr<void> DesktopGame::StartGame() {
  ads = std::make_unique<engine::SimulatedAdSdk>(*platform);
  ads->fill = settings.adsFill;
  runtime = std::make_unique<engine::Runtime>(types, *loader,
                                              engine::Services{platform.get(), sound.get(), nullptr, ads.get()});
  // The first frame, the loading screen, is presented before the database is
  // read: the runtime opens the store at its second step.
  runtime->OpenSaveStoreLater([this] {
    store = engine::SaveStore::Open(SaveFolder(settings.saveDir), "moonbay.db",
                                    {.commit = settings.saveCommits, .keepTrying = true});
    return store.get();
  });
  if (!runtime->Boot(settings.startScene))
    return engine::Error(runtime->FatalError().value_or("the start scene did not load"));
  runtime->OnPosted(WakeUpCall());
  if (onBoot) onBoot(*runtime);
  return {};
}

void DesktopGame::MakeSceneRenderer() {
  scene = std::make_unique<SceneRenderer>(renderer, settings.contentDir, settings.textureBudget);
  scene->Textures().OnDecoded(WakeUpCall());
  drawnScene = -1;
  redraw = true;
}

std::function<void()> DesktopGame::WakeUpCall() const {
  return [type = wakeEvent, semaphore = wakeUp] {
    if (type != static_cast<Uint32>(-1)) {
      SDL_Event event{};
      event.type = type;
      SDL_PushEvent(&event);
    }
    if (semaphore) SDL_SemPost(semaphore);
  };
}

void DesktopGame::TapAt(engine::Vec2 outputPoint) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  if (auto canvas = Letterbox::Fit(w, h).ToCanvas(outputPoint)) taps.push_back(*canvas);
}

void DesktopGame::Handle(const SDL_Event& event) {
  if (auto point = pointer.TapOf(event, window, renderer)) {
    TapAt(*point);
    return;
  }
  switch (event.type) {
    case SDL_QUIT: closed = true; break;
    case SDL_KEYDOWN:
      if (!event.key.repeat &&
          (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
        backPressed = true;
      break;
    case SDL_WINDOWEVENT:
      // What the window showed is gone or no longer fits.
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: redraw = true; break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET: redraw = true; break;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture is gone with the device: start the caches afresh.
      MakeSceneRenderer();
      break;
    default: break;
  }
}

bool DesktopGame::Iterate(double now) {
  if (!lastIterate) fpsSince = now;
  lastIterate = now;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  if (closed) return false;
  if (stepsHeld) PassInputToHeldGame();
  const bool due = StepDue(now);
  if (due) {
    StepGame(now);
    if (const auto& fatal = runtime->FatalError()) {
      engine::LogError(*fatal);
      failed = true;
      return false;
    }
  }
  if (platform->QuitRequested()) return false;
  // A new scene is shown whole once, as a loading step; views within a scene
  // are fetched ahead and never wait.
  const bool newScene = runtime->ActiveSceneIndex() != drawnScene;
  if (due || redraw || newScene || PicturesDue(now)) DrawFrame(now, due, newScene);
  sound->WatchSilence();
  if (settings.showFps && now - fpsSince >= 1) LogFps(now);
  return true;
}

void DesktopGame::PassInputToHeldGame() {
  for (engine::Vec2 tap : taps) runtime->GetInput().QueueTap(tap);
  taps.clear();
  if (std::exchange(backPressed, false)) runtime->GetInput().PressBack();
  loadingFrameShown = false;  // the driver that holds the steps owns the game's clock
}

bool DesktopGame::StepDue(double now) const {
  if (stepsHeld) return false;
  const bool input = !taps.empty() || backPressed;
  // Work posted or started between steps (not the game's way, but a posted
  // callback may come from another thread, whose Post wakes the sleep) is due
  // a frame after the last step.
  return input || !lastStep || (nextStep && now >= *nextStep) ||
         (now >= *lastStep + frameInterval && runtime->NextStepIn() == 0.0);
}

bool DesktopGame::PicturesDue(double now) const {
  // Decoded pictures go up with the next step's frame while something moves
  // (held steps bring no such frame here); on a still screen at once when the
  // frame lacks one, else a frame apart.
  return (!moving || stepsHeld) && scene->PicturesArrived() &&
         (scene->PendingPictures() > 0 || !lastCompose || now >= *lastCompose + frameInterval);
}

void DesktopGame::DrawFrame(double now, bool stepped, bool newScene) {
  lastCompose = now;
  drawnScene = runtime->ActiveSceneIndex();
  const bool everyFrameDrawn = settings.alwaysDraw || runtime->EveryFrameHeld();
  if (scene->Compose(*runtime, newScene) || redraw || (everyFrameDrawn && stepped)) {
    scene->Render();
    const double before = Now();
    SDL_RenderPresent(renderer);
    presentWaited = vsync && Now() - before >= frameInterval / 2;
    ++presented;
    redraw = false;
  }
  // Only when the next step is the next frame is all the time until it the
  // loading frame's.
  if (newScene) loadingFrameShown = everyFrame;
}

void DesktopGame::LogFps(double now) {
  engine::LogInfo("fps: ", presented - presentedBefore, " frames presented, ", steps - stepsBefore, " steps in ",
                  std::lround((now - fpsSince) * 1000), " ms");
  fpsSince = now;
  presentedBefore = presented;
  stepsBefore = steps;
}

void DesktopGame::StepGame(double now) {
  // The time a loading frame waited for its pictures showed the player
  // nothing new: the game's clock goes on from that frame, so what starts
  // with the new scene (its fade-in) is seen from its beginning.
  if (std::exchange(loadingFrameShown, false) && lastStep) lastStep = std::max(*lastStep, now - frameInterval);
  const auto due = lastStep ? runtime->NextStepIn() : std::nullopt;
  if (lastStep && (!due || *due > 0) && !settings.alwaysDraw) {
    // Nothing moved and nothing fell due since the last step: the game's
    // clock first catches up with the quiet time in a step of its own, so
    // that the step with the input or the timer, and whatever starts in it,
    // takes one frame's time as it does when every frame is drawn.
    double quietUntil = now - frameInterval;
    if (due) quietUntil = std::min(quietUntil, *lastStep + *due - frameInterval);
    if (quietUntil - *lastStep > frameInterval / 2) {
      runtime->Step(static_cast<float>(quietUntil - *lastStep));
      ++steps;
      lastStep = quietUntil;
    }
  }
  for (engine::Vec2 tap : taps) runtime->GetInput().QueueTap(tap);
  taps.clear();
  if (std::exchange(backPressed, false)) runtime->GetInput().PressBack();
  const double elapsed = lastStep ? now - *lastStep : frameInterval;
  runtime->Step(std::clamp(static_cast<float>(elapsed), 0.0f, kMaxFrameSeconds));
  ++steps;
  lastStep = now;
  // Frame after frame, steps keep to the display's frame boundaries, counted
  // from the first: a turn that starts late (a sleep that overslept, a frame
  // that uploaded pictures) does not push every later frame back.
  double boundary = now;
  if (everyFrame && nextStep && now >= *nextStep)
    boundary = *nextStep + std::floor((now - *nextStep) / frameInterval) * frameInterval;
  const auto next = runtime->NextStepIn();
  moving = next && *next <= 0;
  everyFrame = moving || settings.alwaysDraw;
  if (everyFrame) nextStep = boundary + frameInterval;
  else nextStep = next ? std::optional<double>(now + std::max(*next, frameInterval)) : std::nullopt;
}

std::optional<double> DesktopGame::NextWake() const {
  std::optional<double> wake = nextStep;
  auto earliest = [&](double at) {
    if (!wake || at < *wake) wake = at;
  };
  // The uploads of fetched-ahead pictures are spread over frames.
  if (lastCompose && scene->PicturesArrived()) earliest(*lastCompose + frameInterval);
  if (lastStep && runtime->NextStepIn() == 0.0) earliest(*lastStep + frameInterval);
  if (auto left = sound->SilentIn(); left && lastIterate) earliest(*lastIterate + *left);
  if (settings.showFps) earliest(fpsSince + 1);
  return wake;
}

double DesktopGame::Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int DesktopGame::Run() {
  while (Iterate(Now())) {
    // After the first frame is shown, every scene's data for fetching ahead.
    while (runtime && scene->ReadAhead(*runtime)) {}
    WaitForWork();
  }
  // Closing the window, SIGTERM and SIGINT (which SDL turns into a quit
  // event) all end here: the last frames' saves reach the disk first. A game
  // closed before its second frame has saved nothing.
  if (store) store->WaitDurable();
  return failed ? 1 : 0;
}

void DesktopGame::WaitForWork() {
  // A present that waited for the display has paced this frame already.
  if (std::exchange(presentWaited, false) && moving) return;
  const auto wake = NextWake();
  if (!wake) Wait(std::nullopt);
  else if (const double left = *wake - Now(); left > 0) Wait(left);
}

void DesktopGame::Wait(std::optional<double> seconds) {
  const int ms = seconds ? static_cast<int>(std::ceil(*seconds * 1000)) : -1;
  if (waitPolls && wakeUp) {
    // The decode threads post the semaphore; the quit that SIGTERM or SIGINT
    // queues is seen when the events are read, so the sleep is cut into
    // pieces short enough for it.
    constexpr int kSignalCheckMs = 200;
    SDL_SemWaitTimeout(wakeUp, static_cast<Uint32>(ms < 0 ? kSignalCheckMs : std::min(ms, kSignalCheckMs)));
    // Decodes that finished together are one wake-up.
    while (SDL_SemTryWait(wakeUp) == 0) {
    }
    return;
  }
  if (ms < 0) SDL_WaitEvent(nullptr);
  else SDL_WaitEventTimeout(nullptr, ms);
}

}  // namespace sdl
