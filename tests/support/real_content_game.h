#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "backends/headless/ad_commands.h"
#include "backends/headless/automation.h"
#include "backends/headless/headless_game.h"
#include "tests/support/run_program.h"

namespace testing_support {

// The stage's real content in this process, driven through the same
// automation as `moonbay --headless`, from the save in `saveDir`.
struct RealContentGame {
  std::unique_ptr<headless::HeadlessGame> game;
  std::unique_ptr<headless::Automation> automation;

  // The reason when the game does not start.
  engine::ErrorOr<void> Start(const std::filesystem::path& saveDir) {
    automation.reset();
    headless::HeadlessSettings settings;
    settings.contentDir = SourcePath("content");
    settings.saveDir = saveDir;
    game = std::make_unique<headless::HeadlessGame>(app::Types(), settings);
    MOONBAY_TRY(game->Start());
    automation = std::make_unique<headless::Automation>(*game);
    app::InstallGameAutomation(*automation);
    headless::InstallAdCommands(*automation, *game);
    return {};
  }
};

}  // namespace testing_support
