#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/app.h"
#include "backends/headless/ad_commands.h"
#include "backends/headless/automation.h"
#include "backends/headless/headless_game.h"
#include "engine/ui/ui.h"
#include "tests/support/run_program.h"

namespace {

using nlohmann::json;
using testing_support::SourcePath;
using testing_support::TempDir;

// A block of tests/e2e/playthrough.script: "## start", "## step N: ...",
// "## finish" in the order of the run, and "## resume", which brings a
// restarted game back to the initial view.
struct Block {
  std::string title;
  std::vector<std::string> lines;
};

std::vector<Block> ReadBlocks() {
  std::ifstream in(SourcePath("tests/e2e/playthrough.script"));
  std::vector<Block> blocks;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) blocks.push_back({line.substr(3), {}});
    else if (!blocks.empty()) blocks.back().lines.push_back(line);
  }
  return blocks;
}

// Plays the stage's real content in this process, from an empty save at
// scene 0, through the same automation as `moonbay --headless`. Every tap
// must click the object it names (real hit testing: a hidden, covered or
// locked spot fails the run), and every "#>" line of the script is checked.
class Playthrough : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::HeadlessSettings settings;
    settings.contentDir = SourcePath("content");
    settings.saveDir = saves.path;
    game = std::make_unique<headless::HeadlessGame>(app::Types(), settings);
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
    automation = std::make_unique<headless::Automation>(*game);
    app::InstallGameAutomation(*automation);
    headless::InstallAdCommands(*automation, *game);
    blocks = ReadBlocks();
    ASSERT_GE(blocks.size(), 41u) << "start, 38 steps, finish and resume";
  }

  const Block& Named(const std::string& title) {
    for (const auto& b : blocks)
      if (b.title == title) return b;
    ADD_FAILURE() << "the script has no block " << title;
    return blocks.front();
  }

  // Runs one block; false (with the failure reported) at the first command
  // or expectation that does not hold, since later ones would only follow it.
  bool Run(const Block& block) {
    for (const std::string& line : block.lines) {
      if (line.empty()) continue;
      if (line.rfind("#> ", 0) == 0) {
        if (!Check(line.substr(3), block.title)) return false;
        continue;
      }
      if (line[0] == '#') continue;
      const json answer = automation->Execute(line);
      if (!answer.value("ok", false)) {
        ADD_FAILURE() << block.title << ": " << line << ": " << answer.dump();
        return false;
      }
      if (line.rfind("tap ", 0) == 0 && answer["hit"] != line.substr(4)) {
        ADD_FAILURE() << block.title << ": " << line << " clicked " << answer["hit"].dump();
        return false;
      }
    }
    return true;
  }

  // "state POINTER == JSON", "text PATH == JSON", "sprite PATH == JSON".
  bool Check(const std::string& expectation, const std::string& where) {
    const auto space = expectation.find(' ');
    const auto equals = expectation.find(" == ");
    const std::string kind = expectation.substr(0, space);
    const std::string subject = expectation.substr(space + 1, equals - space - 1);
    const json want = json::parse(expectation.substr(equals + 4));
    json got;
    const json state = automation->State();
    if (kind == "state") {
      const json::json_pointer pointer(subject);
      if (state.contains(pointer)) got = state[pointer];
    } else if (kind == "text") {
      for (const auto& t : state["texts"])
        if (t["path"] == subject) got = t["text"];
    } else if (kind == "sprite") {
      const engine::GameObject* o = game->GetRuntime().FindPath(subject);
      const auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
      if (image) got = image->sprite.id;
    } else {
      ADD_FAILURE() << where << ": unknown expectation " << expectation;
      return false;
    }
    if (got != want) {
      ADD_FAILURE() << where << ": " << expectation << ", but it is " << got.dump();
      return false;
    }
    return true;
  }

  TempDir saves;
  std::unique_ptr<headless::HeadlessGame> game;
  std::unique_ptr<headless::Automation> automation;
  std::vector<Block> blocks;
};

TEST_F(Playthrough, TheWholeStageIsPlayedByTapsFromAnEmptySaveToTheClearedMark) {
  for (const auto& block : blocks) {
    if (block.title == "resume") continue;
    ASSERT_TRUE(Run(block));
  }
}

TEST_F(Playthrough, ProgressSurvivesAKillAfterEveryStep) {
  const Block& resume = Named("resume");
  int restarts = 0;
  for (const auto& block : blocks) {
    if (block.title == "resume") continue;
    ASSERT_TRUE(Run(block));
    if (block.title.rfind("step ", 0) == 0 && block.title.rfind("step 38:", 0) != 0) {
      ASSERT_TRUE(Run(resume)) << "after " << block.title;
      ++restarts;
    }
  }
  EXPECT_EQ(restarts, 37);
}

}  // namespace
