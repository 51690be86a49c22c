#include "backends/headless/headless_game.h"

#include "engine/core/log.h"

namespace headless {

HeadlessGame::HeadlessGame(const engine::TypeRegistry& types, HeadlessSettings s) : types(types), settings(std::move(s)) {
  platform.kind = settings.platform;
  platform.language = settings.language;
  platform.reachability = settings.net;
}

HeadlessGame::~HeadlessGame() { Stop(); }

void HeadlessGame::Stop() {
  runtime.reset();
  loader.reset();
  store.reset();
}

bool HeadlessGame::Start(std::string& error) {
  const auto folder = settings.saveDir.empty() ? engine::DefaultSaveFolder() : settings.saveDir;
  store = engine::SaveStore::Open(folder);
  if (!store) engine::LogError("playing without saving: no save store could be opened in ", folder.string());
  loader = std::make_unique<engine::SceneLoader>(types, settings.contentDir);
  if (auto errors = loader->ReadSceneList(); !errors.empty()) {
    error = errors.front();
    return false;
  }
  runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store.get()});
  if (!runtime->Boot(settings.startScene)) {
    error = runtime->FatalError().value_or("the start scene did not load");
    return false;
  }
  return true;
}

bool HeadlessGame::Restart(std::string& error) {
  Stop();
  return Start(error);
}

void HeadlessGame::StepFrames(int frames) {
  for (int i = 0; i < frames && !runtime->FatalError() && !platform.quitRequested; ++i) runtime->Step(kFrameSeconds);
}

}  // namespace headless
