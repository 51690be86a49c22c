#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "backends/headless/ad_commands.h"
#include "backends/headless/automation.h"
#include "backends/headless/headless_game.h"
#include "tests/support/run_program.h"

namespace testing_support {

// The taps that enter the answer of the real stage's letter lock in `view`
// (content/stage/puzzles.json; each tap steps a dial one letter from its
// first), dial by dial, as automation lines.
inline std::vector<std::string> LetterLockTaps(const std::string& view, const std::vector<std::string>& dialPaths) {
  nlohmann::json puzzles;
  std::ifstream(SourcePath("content/stage/puzzles.json")) >> puzzles;
  std::vector<std::string> taps;
  for (const auto& p : puzzles["puzzles"]) {
    if (p["view"] != view) continue;
    for (std::size_t i = 0; i < dialPaths.size() && i < p["answers"].size(); ++i)
      for (int n = 0; n < p["answers"][i].get<int>(); ++n) taps.push_back("tap " + dialPaths[i]);
  }
  return taps;
}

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
