#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/pointer_taps.h"
#include "backends/sdl/scene_renderer.h"
#include "backends/sdl/sdl_platform.h"
#include "backends/sdl/sdl_sound.h"
#include "engine/ads/simulated_ad_sdk.h"
#include "engine/core/error_or.h"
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
  std::size_t textureBudget = TextureCache::kFollowCanvas;
  // Who commits the saves: a writer thread, or the frame itself where there
  // are no threads (the browser).
  engine::CommitMode saveCommits = engine::CommitMode::WriterThread;
  bool alwaysDraw = false;  // present every frame, as a loop that cannot tell what changed would
  bool showFps = false;     // log the frames presented each second
  // Open the sound device only on OpenSound: a browser allows it only from a
  // user gesture, and opening it before the first frame costs start-up time.
  bool soundOnGesture = false;
};

// The core in a resizable window: SDL events become taps and the back key,
// each step runs Runtime::Step with the real frame time (clamped while
// something moves, so a stall does not jump animations), and a frame is drawn
// letterboxed and presented only when its picture differs from the one on
// screen, or on every display frame while the game holds every frame (a frame
// animation plays). Steps come at the display's rate with vsync, and at most
// that rate (60 when unknown) on its frame boundaries without, while something
// moves; otherwise the game waits for input, a decoded picture or its next
// timer. The wait of a new scene's first frame for its pictures (a loading
// frame) is not game time.
//
// The loop is one Iterate after another. The desktop driver (Run) sleeps in
// between (WaitForWork: SDL_WaitEventTimeout until input or NextWake); a
// browser's frame callback calls Iterate on every display frame, and it
// returns at once when nothing is due.
class DesktopGame {
 public:
  static constexpr float kMaxFrameSeconds = 0.1f;

  DesktopGame(const engine::TypeRegistry& types, DesktopSettings settings);
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // Opens the window and the sound, reads the scene list and loads the start
  // scene; the reason when it cannot. The save store opens after the first
  // frame is presented, before the second step (or when something needs it
  // earlier: see engine::Runtime::OpenSaveStoreLater).
  engine::ErrorOr<void> Start();
  // One turn of the loop at `now` (seconds of a steady clock): handles the
  // pending events, steps the game when a step is due (input came, something
  // moves, a timer passed), and draws and presents a frame when the picture
  // changed, a picture finished decoding or the window needs it. False once
  // the game is over: closed, quit, or stopped by a fatal error.
  bool Iterate(double now);
  // When the next Iterate has work without new input, on the clock of
  // Iterate; empty: not before input.
  std::optional<double> NextWake() const;
  // The desktop driver's sleep after an Iterate: until an event (input, a
  // decoded picture) or NextWake.
  void WaitForWork();
  // Iterate at Now() and WaitForWork until the game is over; the exit status.
  int Run();
  // The desktop driver's clock: seconds of SDL's performance counter.
  static double Now();
  std::uint64_t PresentedFrames() const { return presented; }
  // Pictures the last drawn frame left out or showed smaller while they decode.
  int PicturesComing() const { return scene ? scene->PendingPictures() + scene->StandInPictures() : 0; }

  // Drops the game without saving, as a killed process would, and starts it
  // again in the same window on the same saves (automation's `restart`).
  engine::ErrorOr<void> Restart();
  // While held, Iterate takes no step: input waits in the game for the next
  // step another driver takes (automation's fixed frames), and a frame is
  // still presented whenever its picture changes.
  void HoldSteps(bool hold) { stepsHeld = hold; }
  // The next Iterate presents a frame even when nothing changed.
  void RequestPresent() { redraw = true; }
  bool Running() const { return runtime != nullptr; }
  // Opens the sound device where it waited for a user gesture.
  void OpenSound() { sound->Open(); }
  engine::SimulatedAdSdk& Ads() { return *ads; }
  // The save store, opened now if it still waits (at the program's end: a
  // folder that cannot keep the progress is said as always).
  engine::SaveStore* Store() { return runtime ? runtime->GetSaveStore() : store.get(); }
  // The store if it is open, without opening it (what follows it every frame).
  engine::SaveStore* OpenedStore() { return store.get(); }

  // --save-dir, else MOONBAY_SAVE_DIR, else SDL's per-user folder (an empty
  // XDG_DATA_HOME counts as unset, which SDL does not do).
  static std::filesystem::path SaveFolder(const std::filesystem::path& chosen);

  engine::Runtime& GetRuntime() { return *runtime; }
  SdlPlatform& Platform() { return *platform; }
  const SdlPlatform& Platform() const { return *platform; }
  SdlSound& Sound() { return *sound; }
  SceneRenderer& Renderer() { return *scene; }
  SDL_Window* Window() { return window; }
  // Runs once the start scene is loaded, for what the game adds to every run.
  void OnBoot(std::function<void(engine::Runtime&)> hook) { onBoot = std::move(hook); }

 private:
  void Handle(const SDL_Event& event);
  void TapAt(engine::Vec2 outputPoint);
  void MakeSceneRenderer();
  // A new loader on the content's scene list.
  engine::ErrorOr<void> ReadSceneList();
  // SDL, the window, its renderer and the drawing caches.
  engine::ErrorOr<void> OpenWindow();
  // The save store, the advertisements and the runtime on the start scene.
  engine::ErrorOr<void> StartGame();
  // While the steps are held, input goes to the game at once, for the step
  // that the holding driver takes.
  void PassInputToHeldGame();
  // Input came, a timer passed, or something moves and a frame went by.
  bool StepDue(double now) const;
  // Decoded pictures wait to be shown.
  bool PicturesDue(double now) const;
  // Composes the frame and presents it when its picture changed (or must be
  // presented: the window lost it, every frame is held).
  void DrawFrame(double now, bool stepped, bool newScene);
  void LogFps(double now);
  void StepGame(double now);
  // Sleeps until an event comes or `seconds` pass (empty: no limit).
  void Wait(std::optional<double> seconds);
  // What another thread calls to end that sleep.
  std::function<void()> WakeUpCall() const;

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
  std::function<void(engine::Runtime&)> onBoot;
  int drawnScene = -1;
  double frameInterval = 1.0 / 60;
  // Another thread's wake-up call (a decoded picture, posted work): an event
  // of this type, and the semaphore where SDL's wait would poll.
  Uint32 wakeEvent = 0;
  SDL_sem* wakeUp = nullptr;
  bool waitPolls = false;
  std::vector<engine::Vec2> taps;    // held until the step, canvas points
  bool backPressed = false;
  std::optional<double> lastIterate;  // on the clock of Iterate, as the rest
  std::optional<double> lastCompose;
  std::optional<double> lastStep;
  std::optional<double> nextStep;    // when the game wants its next step
  bool moving = false;               // the last step left a step due on the next frame
  bool everyFrame = false;           // and the step after it is the next display frame
  bool redraw = true;                // the window's contents were lost or resized
  bool presentWaited = false;        // the last Iterate's present waited for the display
  bool loadingFrameShown = false;    // a new scene was drawn whole since the last step, which is due at once
  std::uint64_t presented = 0, steps = 0;
  double fpsSince = 0;  // the frames-per-second log counts from here
  std::uint64_t presentedBefore = 0, stepsBefore = 0;
  PointerTaps pointer;
  bool stepsHeld = false;
  bool closed = false;
  bool failed = false;
};

}  // namespace sdl
