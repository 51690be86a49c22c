#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/scene_renderer.h"
#include "backends/sdl/sdl_platform.h"
#include "backends/sdl/sdl_sound.h"
#include "engine/ads/simulated_ad_sdk.h"
#include "engine/core/runtime.h"
#include "engine/data/scene_loader.h"
#include "engine/save/save_store.h"

namespace sdl {

struct DesktopSettings {
  std::filesystem::path contentDir = "content";
  std::filesystem::path saveDir;  // empty: see SaveFolder
  int startScene = 0;
  engine::PlatformKind platform = engine::PlatformKind::Android;
  std::optional<std::string> language;      // empty: the environment's
  std::optional<engine::Reachability> net;  // empty: the machine's interfaces
  bool adsFill = true;                      // whether the simulated advertisements load
  int windowWidth = 0, windowHeight = 0;    // 0: as large as the display allows, up to the canvas
  std::size_t textureBudget = TextureCache::kDefaultBudget;
};

// The core in a resizable window: SDL events become taps and the back key,
// each frame runs Runtime::Step with the real frame time (clamped, so a stall
// does not jump animations) and is drawn letterboxed. Frames come at the
// display's rate with vsync, and at most that rate (60 when unknown) without.
class DesktopGame {
 public:
  static constexpr float kMaxFrameSeconds = 0.1f;

  DesktopGame(const engine::TypeRegistry& types, DesktopSettings settings);
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // Opens the window, the save store and the sound, reads the scene list and
  // loads the start scene. False with the reason when it cannot.
  bool Start(std::string& error);
  // Handles the pending events, steps the game and presents a frame. False
  // once the game is over: closed, quit, or stopped by a fatal error.
  bool Frame(float deltaTime);
  // Frames until the game is over; the exit status.
  int Run();

  // --save-dir, else MOONBAY_SAVE_DIR, else SDL's per-user folder (an empty
  // XDG_DATA_HOME counts as unset, which SDL does not do).
  static std::filesystem::path SaveFolder(const std::filesystem::path& chosen);

  engine::Runtime& GetRuntime() { return *runtime; }
  SdlPlatform& Platform() { return *platform; }
  SdlSound& Sound() { return *sound; }
  SceneRenderer& Renderer() { return *scene; }
  SDL_Window* Window() { return window; }

 private:
  void Handle(const SDL_Event& event);
  void TapAt(engine::Vec2 outputPoint);

  const engine::TypeRegistry& types;
  DesktopSettings settings;
  bool sdlStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<SdlSound> sound;
  std::unique_ptr<engine::SaveStore> store;
  std::unique_ptr<engine::SimulatedAdSdk> ads;
  std::unique_ptr<engine::SceneLoader> loader;
  std::unique_ptr<engine::Runtime> runtime;
  int drawnScene = -1;
  bool mousePressed = false;
  bool closed = false;
  bool failed = false;
};

}  // namespace sdl
