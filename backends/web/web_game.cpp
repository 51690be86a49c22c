#include "backends/web/web_game.h"

#include "backends/web/page_bridge.h"

extern "C" void moonbay_link_sdl_audio_support();

namespace web {

engine::ErrorOr<void> WebGame::Start() {
  // Keys stay with the page: a browser has its own back key.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  moonbay_link_sdl_audio_support();  // keeps the JavaScript SDL's audio calls in the link
  MOONBAY_TRY(game.Start());
  game.Sound().OnSounding(page::AudioRunning);
  // The browser compiles a module's functions when they are first called, and
  // WebGL links a shader program on its first draw: the first frames that draw
  // each kind of thing would pay for that. Drawing each kind once now, before
  // the first frame (which draws over it), moves the cost before the page is
  // ready; building the scenes once waits for idle time after it (BuildAhead).
  game.Renderer().WarmUp();
  return {};
}

void WebGame::FollowStorage() {
  if (engine::SaveStore* store = game.OpenedStore()) store->SetBackingProgress(page::StorageProgress());
}

bool WebGame::BuildAhead() {
  engine::Runtime& runtime = game.GetRuntime();
  if (game.Renderer().ReadAhead(runtime)) return true;
  if (builtAhead >= runtime.Loader().SceneCount()) return false;
  runtime.Loader().Build(runtime, builtAhead++);
  return builtAhead < runtime.Loader().SceneCount();
}

bool WebGame::Frame(double nowMs) {
  FollowStorage();
  const bool going = game.Iterate(nowMs / 1000.0);
  if (game.PresentedFrames() != presented) page::FramePresented(presented = game.PresentedFrames());
  page::SavesCommitted();
  return going;
}

bool WebGame::Quiet(double nowMs, double quietMs, std::optional<double>& wakeMs) const {
  if (automated || game.PicturesComing() > 0) return false;
  const auto wake = game.NextWake();
  if (wake && *wake * 1000 - nowMs < quietMs) return false;
  wakeMs = wake ? std::optional<double>(*wake * 1000) : std::nullopt;
  return true;
}

void WebGame::StepFrames(int frames) {
  FollowStorage();
  engine::Runtime& runtime = game.GetRuntime();
  for (int i = 0; i < frames && !runtime.FatalError() && !game.Platform().QuitRequested(); ++i)
    runtime.Step(kFrameSeconds);
  page::SavesCommitted();
}

engine::ErrorOr<void> WebGame::Restart() {
  engine::ErrorOr<void> restarted = game.Restart();
  if (restarted.IsError()) failure = restarted.ErrorText();
  return restarted;
}

std::string WebGame::StopReason() {
  if (game.Running() && game.GetRuntime().FatalError()) return *game.GetRuntime().FatalError();
  if (game.Running() && game.Platform().QuitRequested()) return "the game has ended (reload the page to play again)";
  return failure.empty() ? "the game stopped" : failure;
}

}  // namespace web
