#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backends/headless/automation_target.h"
#include "backends/sdl/desktop_game.h"

namespace web {

// The game on the page's canvas: the SDL backend's loop (DesktopGame), one
// Iterate per browser frame. The browser paces the frames (requestAnimationFrame
// through emscripten_set_main_loop): nothing here waits or sleeps, and a frame
// is presented only when its picture changed. When nothing is due for a few
// frames (Quiet), the page stops the frame callback until input, a decoded
// picture, a command or the game's next timer. The canvas follows the size
// the page gives it, at the device's pixel ratio.
//
// Driven by automation (the page's moonbay.command), game time moves only
// with the commands' fixed frames, as headless: from the first command on,
// the browser's frames collect input and present, but take no step.
class WebGame final : public headless::AutomationTarget {
 public:
  explicit WebGame(const engine::TypeRegistry& types, sdl::DesktopSettings settings) : game(types, std::move(settings)) {}

  // Takes the canvas, opens the save store and the sound, reads the scene
  // list and loads the start scene; the reason when it cannot.
  engine::ErrorOr<void> Start();
  // Runs once the start scene is loaded, for what the game adds to every run.
  void OnBoot(std::function<void(engine::Runtime&)> hook) { game.OnBoot(std::move(hook)); }
  // One browser frame at `nowMs` (the page's clock). False once the game
  // stopped (StopReason says why).
  bool Frame(double nowMs);
  // Puts the game under automation: from now on only commands step it.
  void TakeOverByAutomation() {
    game.HoldSteps(true);
    automated = true;
  }
  // The next browser frame presents (the page waits for it after a command).
  void RequestFrame() { game.RequestPresent(); }
  std::string StopReason();
  // Pictures the frame on the canvas still waits for (decoding elsewhere).
  int PicturesComing() const { return game.PicturesComing(); }
  // After the frame at `nowMs`: true when no frame has work for at least
  // `quietMs` without new input or a decoded picture; `wakeMs` is then when a
  // timer of the game falls due (empty: none). Never under automation: a
  // command's frame is drawn in the animation frame it runs in, as a player's
  // frames are, which a frame callback resumed by the command would not be.
  bool Quiet(double nowMs, double quietMs, std::optional<double>& wakeMs) const;
  // The first load of a large scene would pay for compiling the loader's and
  // every component's code (the browser compiles a function when it is first
  // called) on the frame it happens. Each call builds the next scene once and
  // drops it (nothing is attached, no step runs), on the page's idle time
  // while the loading screen shows, after reading each scene's data for
  // fetching ahead (one scene a call); false once every scene has been built.
  bool BuildAhead();
  // The first user gesture opens the sound device.
  void OpenSound() { game.OpenSound(); }

  engine::Runtime& GetRuntime() override { return game.GetRuntime(); }
  bool Running() const override { return game.Running(); }
  void StepFrames(int frames) override;
  engine::ErrorOr<void> Restart() override;
  bool QuitRequested() const override { return game.Platform().QuitRequested(); }
  void SetLanguage(const std::string& language) override { game.Platform().SetLanguage(language); }
  void SetReachability(engine::Reachability net) override { game.Platform().FixReachability(net); }
  void SetPlatformKind(engine::PlatformKind kind) override { game.Platform().SetKind(kind); }
  void SetAdsFill(bool fill) override { game.Ads().fill = fill; }
  engine::AdTestControl& AdControl() override { return game.Ads(); }
  engine::SaveStore* Store() override { return game.Store(); }

 private:
  // Hands the page's storage state to the store, for the save notice.
  void FollowStorage();

  sdl::DesktopGame game;
  std::uint64_t presented = 0;
  bool automated = false;
  int builtAhead = 0;  // scenes built by BuildAhead
  std::string failure;  // why a restart could not start the game again
};

}  // namespace web
