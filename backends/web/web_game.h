#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "backends/headless/automation_target.h"
#include "backends/sdl/pointer_taps.h"
#include "backends/sdl/scene_renderer.h"
#include "backends/sdl/sdl_sound.h"
#include "backends/web/web_platform.h"
#include "engine/ads/simulated_ad_sdk.h"
#include "engine/data/scene_loader.h"
#include "engine/save/save_store.h"

namespace web {

struct WebSettings {
  // A folder in the page's memory, for when the browser refuses storage.
  static constexpr const char* kMemorySaveDir = "/unsaved";

  std::filesystem::path contentDir = "/content";
  // Where the page mounted the browser's persistent storage.
  std::filesystem::path saveDir = "/save";
  int startScene = 0;
  engine::PlatformKind platform = engine::PlatformKind::Android;
  std::string language = "en";
  bool adsFill = true;
  std::size_t textureBudget = sdl::TextureCache::kDefaultBudget;
};

// The game on the page's canvas, one frame per browser frame. The browser
// paces the frames (Frame is called from requestAnimationFrame through
// emscripten_set_main_loop): nothing here waits or sleeps. The canvas follows
// the size the page gives it, at the device's pixel ratio.
//
// A frame is drawn and presented only when its picture changed. Driven by
// automation (the page's moonbay.command), game time moves only with the
// commands' fixed frames, as headless: from the first command on, the
// browser's frames collect input and draw, but do not step the game.
class WebGame final : public headless::AutomationTarget {
 public:
  static constexpr float kMaxFrameSeconds = 0.1f;

  WebGame(const engine::TypeRegistry& types, WebSettings settings);
  ~WebGame() override;
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Takes the canvas, opens the save store and the sound, reads the scene
  // list and loads the start scene. False with the reason when it cannot.
  bool Start(std::string& error);
  // One browser frame at `nowMs` (the page's clock). False once the game
  // stopped on a fatal error (FatalError says which).
  bool Frame(double nowMs);
  // Puts the game under automation: from now on only commands step it.
  void TakeOverByAutomation() { automated = true; }
  // The next browser frame presents (the page waits for it after a command).
  void RequestFrame() { redraw = true; }

  std::uint64_t PresentedFrames() const { return presented; }
  std::string FatalError() const;

  engine::Runtime& GetRuntime() override { return *runtime; }
  bool Running() const override { return runtime != nullptr; }
  void StepFrames(int frames) override;
  bool Restart(std::string& error) override;
  bool QuitRequested() const override { return platform && platform->QuitRequested(); }
  void SetLanguage(const std::string& language) override { platform->SetLanguage(language); }
  void SetReachability(engine::Reachability net) override { platform->FixReachability(net); }
  void SetPlatformKind(engine::PlatformKind kind) override { platform->SetKind(kind); }
  void SetAdsFill(bool fill) override;
  engine::AdTestControl& AdControl() override { return *ads; }

 private:
  bool StartGame(std::string& error);
  void StopGame();
  // The canvas's size on the page in device pixels.
  static std::pair<int, int> CanvasPixels();
  // Follows the canvas's size on the page; true when it changed.
  bool FollowCanvasSize();
  void Handle(const SDL_Event& event);
  void TapAt(engine::Vec2 outputPoint);
  // Draws and presents the frame when its picture changed (or must be shown).
  void Present();

  const engine::TypeRegistry& types;
  WebSettings settings;
  bool sdlStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<sdl::SceneRenderer> scene;
  std::unique_ptr<WebPlatform> platform;
  std::unique_ptr<sdl::SdlSound> sound;
  std::unique_ptr<engine::SaveStore> store;
  std::unique_ptr<engine::SimulatedAdSdk> ads;
  std::unique_ptr<engine::SceneLoader> loader;
  std::unique_ptr<engine::Runtime> runtime;
  int drawnScene = -1;
  int windowWidth = 0, windowHeight = 0;  // in device pixels
  double lastFrameMs = -1;
  sdl::PointerTaps pointer;
  bool automated = false;
  bool redraw = true;  // the next frame presents
  std::uint64_t presented = 0;
  std::string failure;  // why a restart could not start the game again
};

}  // namespace web
