/*
 * Builds and tears down one run of the game without a window. Start() makes the scene loader, then
 * the advertisement SDK, then the runtime that is given both, and boots the start scene. Platform
 * and settings live outside that cycle, so what `set` changed outlives a restart.
 */
#include "backends/headless/headless_game.h"

#include "engine/core/log.h"

namespace headless {

HeadlessGame::HeadlessGame(const engine::TypeRegistry& types, HeadlessSettings s) : types(types), settings(std::move(s)) {
  platform.kind = settings.platform;
  platform.language = settings.language;
  platform.reachability = settings.net;
}

HeadlessGame::~HeadlessGame() { Stop(); }

// The runtime goes first because it was handed the loader, the SDK and the store.
void HeadlessGame::Stop() {
  runtime.reset();
  loader.reset();
  ads.reset();
  store.reset();
}

engine::ErrorOr<void> HeadlessGame::Start() {
  loader = std::make_unique<engine::SceneLoader>(types, settings.contentDir);
  if (auto errors = loader->ReadSceneList(); !errors.empty()) return engine::Error(errors.front());
  ads = std::make_unique<ScriptedAdSdk>();
  // Reads the settings and the platform when called, so `set ads nofill` or `set net none` counts
  // for later loads.
  ads->answer = [this](engine::AdKind) {
    const bool fill = settings.adsFill && platform.reachability != engine::Reachability::NotReachable;
    return fill ? ScriptedAdSdk::LoadAnswer::Fill : ScriptedAdSdk::LoadAnswer::NoFill;
  };
  runtime = std::make_unique<engine::Runtime>(types, *loader,
                                              engine::Services{&platform, &sound, nullptr, ads.get()});
  // Opened when the runtime first needs it, as in the window.
  runtime->OpenSaveStoreLater([this] {
    const auto folder = settings.saveDir.empty() ? engine::DefaultSaveFolder() : settings.saveDir;
    // The writer thread keeps the disk off the frames; the automation waits
    // for durability before it answers (see Automation::Execute).
    store = engine::SaveStore::Open(folder, "moonbay.db",
                                    {.commit = engine::CommitMode::WriterThread, .keepTrying = true});
    return store.get();
  });
  if (!runtime->Boot(settings.startScene)) {
    // The message is copied out before the reset destroys the runtime that holds it.
    engine::Error error(runtime->FatalError().value_or("the start scene did not load"));
    runtime.reset();
    return error;
  }
  if (onBoot) onBoot(*runtime);
  return {};
}

engine::ErrorOr<void> HeadlessGame::Restart() {
  Stop();
  return Start();
}

void HeadlessGame::StepFrames(int frames) {
  // Stops early on a fatal error or a quit request, so fewer than `frames` may run.
  for (int i = 0; i < frames && !runtime->FatalError() && !platform.quitRequested; ++i) runtime->Step(kFrameSeconds);
}

}  // namespace headless
