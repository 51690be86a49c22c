/*
 * Copies the parsed options into the window's settings, then takes one game through start, run and
 * the exit status.
 */
#include "app/desktop.h"

#ifdef MOONBAY_HAVE_SDL
#include <iostream>

#include "app/app.h"
#include "backends/sdl/desktop_game.h"
#include "game/services/save_notice.h"

namespace app {

int RunDesktop(const Options& options) {
  sdl::DesktopSettings settings;
  settings.contentDir = options.settings.contentDir;
  settings.saveDir = options.settings.saveDir;
  settings.startScene = options.settings.startScene;
  settings.platform = options.settings.platform;
  // Left at the window's own default unless the option was given, since a copied parser default
  // would pass for the player's choice.
  if (options.languageGiven) settings.language = options.settings.language;
  if (options.netGiven) settings.net = options.settings.net;
  settings.adsFill = options.settings.adsFill;
  settings.showFps = options.showFps;
  settings.alwaysDraw = options.alwaysDraw;
  sdl::DesktopGame game(Types(), settings);
  game.OnBoot([](engine::Runtime& runtime) { SaveNotice::Install(runtime); });
  // A failed start leaves with status 1, so neither Run nor the progress check below sees a game
  // that did not start.
  if (engine::ErrorOr<void> started = game.Start(); started.IsError()) {
    std::cerr << "moonbay: " << started.ErrorText() << "\n";
    return 1;
  }
  const int status = game.Run();
  return ExitStatusKeepingProgress(game.Store(), status);
}

}  // namespace app
#endif
