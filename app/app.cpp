/*
 * Runs the game without a window for three jobs: playing it by commands from a stream,
 * test-building its scenes, and listing its texts. The three share one type registry, and each
 * returns the process's exit status. The command run starts the game before it attaches the
 * automation and the extra commands, and filters its final status through the question whether the
 * player's progress was kept. The check run stops at a broken scene list; otherwise it builds each
 * scene and passes the results on to the content checks.
 */
#include "app/app.h"

#include <fstream>
#include <iostream>

#include "check/content_check.h"
#include "app/game_state.h"
#include "app/layout_command.h"
#include "app/shown_texts.h"
#ifdef MOONBAY_HAVE_SDL
#include "backends/sdl/offscreen.h"
#endif
#include "backends/headless/ad_commands.h"
#include "engine/core/log.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"
#include "game/services/save_notice.h"

namespace app {

// The registry is filled on the first call, and later calls return the same object, so the loader,
// the runtime and the checks can hold references to it.
const engine::TypeRegistry& Types() {
  static const engine::TypeRegistry registry = [] {
    engine::TypeRegistry r;
    engine::RegisterUiTypes(r);
    RegisterGameTypes(r);
    return r;
  }();
  return registry;
}

void InstallGameAutomation(headless::Automation& automation) {
  automation.AddStateProvider(FillGameState);
}

int ExitStatusKeepingProgress(engine::SaveStore* store, int status) {
  // The last saves reach the disk first, or the store says why they cannot.
  // A game that never started has no store and nothing to keep.
  if (!store || (store->WaitDurable() && store->ProgressKept())) return status;
  const engine::ProgressState state = store->Progress();
  const char* why = state == engine::ProgressState::ReadOnly  ? "the save can only be read"
                    : state == engine::ProgressState::Failing ? "saving is failing"
                                                              : "the save could not be opened";
  std::cerr << "moonbay: the game ended with the progress not kept (" << why
            << "); what was played since it was last kept is lost\n";
  // An earlier failure wins: status 1 stays 1, while 0 becomes 3, so a script can tell lost
  // progress from a failed command.
  return status != 0 ? status : kExitProgressNotKept;
}

int RunHeadless(const Options& options, std::istream& commands, std::ostream& answers) {
  headless::HeadlessGame game(Types(), options.settings);
  game.OnBoot([](engine::Runtime& runtime) { SaveNotice::Install(runtime); });
  if (engine::ErrorOr<void> started = game.Start(); started.IsError()) {
    std::cerr << "moonbay: " << started.ErrorText() << "\n";
    return 1;
  }
  headless::Automation automation(game);
  InstallGameAutomation(automation);
  headless::InstallAdCommands(automation, game);
#ifdef MOONBAY_HAVE_SDL
  // Drawn with the software renderer: no display needed. Made on first use.
  std::unique_ptr<sdl::OffscreenRenderer> shots;
  // The command captures this function's locals by reference, which works because commands run
  // inside RunAutomation below, before those locals go away.
  automation.AddCommand(headless::kScreenshotCommand, [&](const headless::Automation::Words& words) {
    if (!shots) shots = std::make_unique<sdl::OffscreenRenderer>(options.settings.contentDir);
    if (engine::ErrorOr<void> saved = shots->SavePng(game.GetRuntime(), words[1]); saved.IsError())
      return headless::Automation::Json{{"ok", false}, {"error", saved.ErrorText()}};
    return headless::Automation::Json{{"ok", true}, {"file", words[1]}};
  });
  InstallLayoutCommand(automation, options.settings.contentDir);
#endif
  const bool fromScript = !options.script.empty();
  const int status = headless::RunAutomation(automation, commands, answers, fromScript,
                                             fromScript ? options.script : std::string("standard input"));
  return ExitStatusKeepingProgress(game.Store(), status);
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
  // Entry i tells whether scene number i built without errors. CheckContent looks scenes up by
  // that number, so failed scenes need their entry too.
  std::vector<bool> builds;
  for (int i = 0; i < loader.SceneCount(); ++i) {
    auto built = loader.Build(runtime, i);
    for (const auto& e : built.errors) out << e << "\n";
    if (!built.errors.empty()) ++failed;
    builds.push_back(built.errors.empty());
  }
  const auto problems = check::CheckContent(Types(), loader, builds);
  for (const auto& p : problems) out << p << "\n";
  out << "checked " << loader.SceneCount() << " scenes: ";
  // Two broken scenes out of five and one content problem print "checked 5 scenes: 2 with errors,
  // 1 content problem".
  if (failed) out << failed << " with errors" << (problems.empty() ? "" : ", ");
  if (!problems.empty()) out << problems.size() << " content problem" << (problems.size() == 1 ? "" : "s");
  if (!failed && problems.empty()) out << "all fine";
  out << "\n";
  return failed || !problems.empty() ? 1 : 0;
}

int RunListTexts(const Options& options, std::ostream& out) {
  const engine::ErrorOr<std::vector<ShownText>> texts = ShownTexts(Types(), options.settings.contentDir);
  if (texts.IsError()) {
    std::cerr << "moonbay: " << texts.ErrorText() << "\n";
    return 1;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const ShownText& t : texts.Value())
    list.push_back({{"where", t.where}, {"text", t.text}, {"font", t.font}, {"fontSize", t.fontSize},
                    {"wrap", t.wrap}, {"width", t.width}});
  out << list.dump() << "\n";
  return 0;
}

}  // namespace app
