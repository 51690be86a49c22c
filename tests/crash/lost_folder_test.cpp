// The save folder taken away, or another file renamed over the database,
// while the real program plays: when the game quits, the database at the
// name holds the whole play, what came before the fault included, exactly as
// a play that met no fault leaves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/crash/game_process.h"
#include "tests/crash/playthrough_script.h"
#include "tests/crash/store_dump.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using crash::GameProcess;
using crash::StoreDump;
using testing_support::TempDir;

// The commands of the start and the first steps, and those of the steps after.
struct Steps {
  std::vector<std::string> before;
  std::vector<std::string> after;
};

Steps FirstSteps() {
  Steps play;
  int block = 0;
  for (const auto& b : playthrough::ReadBlocks()) {
    if (b.title == "resume" || b.title == "finish") continue;
    if (block > 5) break;
    for (const auto& c : b.commands) (block < 3 ? play.before : play.after).push_back(c.line);
    ++block;
  }
  return play;
}

void Play(GameProcess& game, const std::vector<std::string>& commands) {
  for (const auto& line : commands) {
    const auto answer = game.Command(line);
    ASSERT_EQ(answer["ok"], true) << line << ": " << answer;
  }
}

StoreDump Dump(const fs::path& database) {
  std::string error;
  auto dump = StoreDump::Read(database, error);
  EXPECT_TRUE(dump) << error;
  return dump.value_or(StoreDump{});
}

TEST(LostSaveFolder, AfterTheFolderIsRemovedOrTheDatabaseReplacedTheWholePlayIsAtTheName) {
  const Steps play = FirstSteps();
  ASSERT_FALSE(play.before.empty());
  ASSERT_FALSE(play.after.empty());
  TempDir work;
  const fs::path clean = work.path / "clean";
  {
    GameProcess game(clean, work.path / "clean.err");
    Play(game, play.before);
    Play(game, play.after);
    ASSERT_EQ(game.Quit(), 0);
  }
  const StoreDump expected = Dump(clean / "moonbay.db");
  ASSERT_FALSE(expected.rows.empty());

  const struct {
    const char* name;
    std::function<void(const fs::path& saves)> fault;
  } cases[] = {
      {"the folder removed", [](const fs::path& saves) { fs::remove_all(saves); }},
      {"another file renamed over the database",
       [&](const fs::path& saves) {
         std::ofstream(work.path / "other") << "the player's notes";
         fs::rename(work.path / "other", saves / "moonbay.db");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path saves = work.path / c.name;
    const fs::path err = work.path / (std::string(c.name) + ".err");
    {
      GameProcess game(saves, err);
      Play(game, play.before);
      c.fault(saves);
      Play(game, play.after);
      const auto state = game.Command("state");
      EXPECT_EQ(state["progress"], "kept");
      EXPECT_EQ(state["saveNotice"], nullptr);
      EXPECT_EQ(game.Quit(), 0) << testing_support::ReadAll(err);
    }
    const StoreDump stored = Dump(saves / "moonbay.db");
    EXPECT_EQ(stored, expected) << stored.DiffFrom(expected);
    EXPECT_NE(testing_support::ReadAll(err).find("is no longer the database this game opened"), std::string::npos);
  }
}

}  // namespace
