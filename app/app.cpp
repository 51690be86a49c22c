#include "app/app.h"

#include <fstream>
#include <iostream>

#include "engine/core/log.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"

namespace app {

const engine::TypeRegistry& Types() {
  static const engine::TypeRegistry registry = [] {
    engine::TypeRegistry r;
    engine::RegisterUiTypes(r);
    RegisterGameTypes(r);
    return r;
  }();
  return registry;
}

void InstallGameAutomation(headless::Automation& automation) { (void)automation; }

int RunHeadless(const Options& options, std::istream& commands, std::ostream& answers) {
  headless::HeadlessGame game(Types(), options.settings);
  std::string error;
  if (!game.Start(error)) {
    std::cerr << "moonbay: " << error << "\n";
    return 1;
  }
  headless::Automation automation(game);
  InstallGameAutomation(automation);
  const bool fromScript = !options.script.empty();
  return headless::RunAutomation(automation, commands, answers, fromScript);
}

int RunCheck(const Options& options, std::ostream& out) {
  headless::HeadlessSettings settings = options.settings;
  engine::SceneLoader loader(Types(), settings.contentDir);
  auto errors = loader.ReadSceneList();
  int failed = 0;
  for (const auto& e : errors) out << e << "\n";
  if (!errors.empty()) return 1;
  // Building needs a runtime to own the objects; nothing is attached or run.
  headless::FakePlatform platform;
  headless::RecordingSound sound;
  engine::Runtime runtime(Types(), loader, engine::Services{&platform, &sound, nullptr});
  for (int i = 0; i < loader.SceneCount(); ++i) {
    auto built = loader.Build(runtime, i);
    for (const auto& e : built.errors) out << e << "\n";
    if (!built.errors.empty()) ++failed;
  }
  out << "checked " << loader.SceneCount() << " scenes: " << (failed ? std::to_string(failed) + " with errors" : "all fine")
      << "\n";
  return failed ? 1 : 0;
}

}  // namespace app
