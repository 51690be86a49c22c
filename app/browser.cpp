#include "app/browser.h"

#ifdef MOONBAY_HAVE_WEB
#include <tuple>

#include "app/app.h"
#include "app/layout_command.h"
#include "backends/headless/ad_commands.h"
#include "backends/web/browser_language.h"
#include "backends/web/page_bridge.h"
#include "backends/web/web_game.h"
#include "engine/core/log.h"
#include "game/services/save_notice.h"

namespace app {

int RunBrowser(const Options& options) {
  web::page::RouteLogToConsole();
  sdl::DesktopSettings settings;
  settings.contentDir = options.settings.contentDir;
  settings.startScene = options.settings.startScene;
  settings.platform = options.settings.platform;
  settings.adsFill = options.settings.adsFill;
  settings.language = options.languageGiven ? options.settings.language : web::BrowserLanguage();
  if (options.netGiven) settings.net = options.settings.net;
  // SDL follows the canvas's CSS size (the page fits it to the screen) at the
  // device's pixel ratio.
  std::tie(settings.windowWidth, settings.windowHeight) = web::page::CanvasSize();
  std::string refusal;
  // The page has said once why storage is refused; the saves then live in
  // memory only, so the game plays as usual and the page keeps nothing.
  settings.saveDir = web::page::StorageUsable(refusal) ? "/save" : "/unsaved";
  settings.saveCommits = engine::CommitMode::Inline;  // a page has no threads
  settings.soundOnGesture = true;

  // Both live as long as the page: the browser calls into them after main returns.
  auto* game = new web::WebGame(Types(), settings);
  // The notice says when the progress lives in this page's memory only.
  game->OnBoot([](engine::Runtime& runtime) { SaveNotice::Install(runtime); });
  if (engine::ErrorOr<void> started = game->Start(); started.IsError()) {
    engine::LogError("moonbay: ", started.ErrorText());
    web::page::Failed(started.ErrorText());
    return 1;
  }
  auto* automation = new headless::Automation(*game);
  InstallGameAutomation(*automation);
  headless::InstallAdCommands(*automation, *game);
  automation->AddCommand(headless::kScreenshotCommand, [](const headless::Automation::Words&) {
    return headless::Automation::Json{
        {"ok", false}, {"error", "screenshot: capture the page instead (the canvas shows every frame)"}};
  });
  InstallLayoutCommand(*automation, settings.contentDir);
  web::page::Run(*game, *automation);
  return 0;
}

}  // namespace app
#endif
