#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "game/state/data_manager.h"
#include "tests/crash/game_process.h"
#include "tests/crash/playthrough_script.h"
#include "tests/crash/store_dump.h"
#include "tests/support/run_program.h"

namespace {

using crash::StoreDump;
using nlohmann::json;
using playthrough::Command;
using testing_support::TempDir;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::atoi(value);
}

// The progress file's name, as the stage's DataManager is given it in the scene.
std::string ProgressFile() {
  std::string found;
  auto walk = [&](auto& self, const json& node) -> void {
    if (node.is_object()) {
      if (node.value("type", "") == "DataManager" && node.contains("filePath")) found = node["filePath"];
      for (const auto& [key, child] : node.items()) self(self, child);
    } else if (node.is_array()) {
      for (const auto& child : node) self(self, child);
    }
  };
  for (const auto& entry : fs::recursive_directory_iterator(testing_support::SourcePath("content/scenes")))
    if (entry.path().extension() == ".json") walk(walk, json::parse(std::ifstream(entry.path()), nullptr, false, true));
  return found;
}

// Inside a play: adds the failure and ends the play, whose later checks
// would only follow from it.
#define FAIL_RUN(message)     \
  do {                        \
    ADD_FAILURE() << message; \
    return false;             \
  } while (0)

// The words of the store's and the progress's repairs: a database kept
// aside, a progress file repaired, a store that could not be opened.
bool MentionsRepair(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"damaged", "repair", "save store"})
    if (text.find(word) != std::string::npos) return true;
  return false;
}

// What a game that met the injected sync failure says of it: the shim's
// line and the store's (saving failed and works again on its retry, or its
// open failed and opened on its retry, or its upkeep, which costs only speed,
// failed). None of it is a repair; in any other game all of it would be.
std::string WithoutSyncFaultLines(const std::string& text) {
  std::istringstream lines(text);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    const bool syncFault = line.find("sync fault:") != std::string::npos ||
                           line.find("saving is failing") != std::string::npos ||
                           line.find("saving works again") != std::string::npos ||
                           line.find("could not make room for the WAL") != std::string::npos ||
                           line.find("checkpoint of") != std::string::npos ||
                           line.find("cannot open") != std::string::npos ||
                           line.find("is open; the progress is kept") != std::string::npos;
    if (!syncFault) kept += line + "\n";
  }
  return kept;
}

// The environment that makes the game's nth sync fail (tests/preload). An
// AddressSanitizer build accepts a preloaded library when told to.
std::vector<std::string> FailingSyncEnv(int nth) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {std::string("LD_PRELOAD=") + MOONBAY_SYNC_FAULT_LIB, "MOONBAY_FAIL_SYNC_AT=" + std::to_string(nth),
          std::string("ASAN_OPTIONS=") + (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
              "verify_asan_link_order=0"};
}

// One command of the run from an empty save to the clear dialog (the
// script's start block and its 38 steps, in order), and the block it is in.
struct PlayCommand {
  Command command;
  std::size_t block;
};

// Plays the stage with build/moonbay, kills it with SIGKILL at random points
// and restarts it on the same save folder, checking at each kill that the
// save on the disk is one a player could have left: the progress after the
// last acknowledged command, or after the one in flight, and never a mix.
//
// A reference run first records, after every command, the stored progress
// and the view. A restarted game is at the initial view with nothing in
// memory, so the run goes on from the start of the step the kill
// interrupted; when part of that step was already saved, from the first
// command after the saved part, walking from the initial view by the step's
// own moves to the view where the reference stood at that command.
class CrashConsistency : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& block : playthrough::ReadBlocks()) {
      if (block.title == "resume") {
        for (auto& c : block.commands)
          if (c.line != "restart") resume.push_back(c);
      } else if (block.title == "finish") {
        finish = block.commands;
      } else {
        blockStart.push_back(play.size());
        for (auto& c : block.commands) play.push_back({c, blockStart.size() - 1});
      }
    }
    blockStart.push_back(play.size());
    ASSERT_EQ(blockStart.size(), 40u) << "start and 38 steps";
    ASSERT_FALSE(resume.empty());
    progressFile = ProgressFile();
    ASSERT_FALSE(progressFile.empty()) << "no DataManager filePath in content/scenes";
  }

  fs::path Database(const TempDir& saves) const { return saves.path / "moonbay.db"; }

  // The game holds its database locked while it runs; between commands its
  // files on the disk are whole, so a copy of them reads as the game left them.
  StoreDump Live(const TempDir& saves) {
    std::string error;
    auto dump = StoreDump::ReadCopy(Database(saves), work.path / "live", error);
    EXPECT_TRUE(dump) << error;
    return dump.value_or(StoreDump{});
  }

  // A game on `saves`, past its start: its store is open, so that it, not
  // this test's reader, is the first to open a killed game's files.
  std::unique_ptr<crash::GameProcess> Launch(const TempDir& saves, const std::vector<std::string>& extraEnv = {}) {
    stderrFiles.push_back(work.path / ("stderr-" + std::to_string(stderrFiles.size()) + ".txt"));
    auto game = std::make_unique<crash::GameProcess>(saves.path, stderrFiles.back(), extraEnv);
    const json answer = game->Command("state");
    EXPECT_TRUE(answer.value("ok", false)) << "the game did not start: " << answer.dump();
    return game;
  }

  // How the store or the progress in `saves` shows a repair: a file kept
  // aside, a progress copy kept aside, a line on the standard error of one
  // of the games launched since `firstLaunch`. Empty when none does.
  std::string RepairSeen(const TempDir& saves, std::size_t firstLaunch) {
    for (const auto& entry : fs::directory_iterator(saves.path))
      if (MentionsRepair(entry.path().filename().string()))
        return "the store was kept aside as " + entry.path().string();
    for (const auto& [key, value] : Live(saves).rows)
      if (MentionsRepair(key.first)) return "the progress was repaired, a copy is in \"" + key.first + "\"";
    for (std::size_t n = firstLaunch; n < stderrFiles.size(); ++n)
      if (const std::string err = n == faultedLaunch ? WithoutSyncFaultLines(testing_support::ReadAll(stderrFiles[n]))
                                                     : testing_support::ReadAll(stderrFiles[n]);
          MentionsRepair(err))
        return "the game reported:\n" + err;
    return "";
  }

  // Runs a command as the script means it; its expectations are checked
  // when `expect` is set. False with a failure added when it does not hold.
  bool Run(crash::GameProcess& game, const Command& c, bool expect, const std::string& where) {
    const json answer = game.Command(c.line);
    if (!playthrough::AnswerHolds(c, answer)) {
      ADD_FAILURE() << where << ": " << c.line << " answered " << answer.dump();
      return false;
    }
    if (!expect || c.expectations.empty()) return true;
    const json state = game.Command("state");
    for (const auto& e : c.expectations) {
      if (const std::string problem = playthrough::CheckExpectation(e, state); !problem.empty()) {
        ADD_FAILURE() << where << ": after " << c.line << ": " << problem;
        return false;
      }
    }
    return true;
  }

  // Waits out an animation that a restarted game replays (the opening).
  bool WaitUnlocked(crash::GameProcess& game, const std::string& where) {
    for (int i = 0; i < 40; ++i) {
      const json state = game.Command("state");
      if (state["locked"] != true) return true;
      game.Command("wait 0.5");
    }
    ADD_FAILURE() << where << ": the restarted game stays locked";
    return false;
  }

  void RecordReference() {
    TempDir saves;
    const auto launched = Clock::now();
    auto game = Launch(saves);
    launchSeconds = std::chrono::duration<double>(Clock::now() - launched).count();
    stored.assign(1, StoreDump{});
    view.assign(1, "");
    seconds.clear();
    for (std::size_t i = 0; i < play.size(); ++i) {
      const auto t0 = Clock::now();
      const json answer = game->Command(play[i].command.line);
      seconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
      ASSERT_TRUE(playthrough::AnswerHolds(play[i].command, answer)) << play[i].command.line << ": " << answer.dump();
      const json state = game->Command("state");
      for (const auto& e : play[i].command.expectations)
        ASSERT_EQ(playthrough::CheckExpectation(e, state), "") << "the reference run, " << play[i].command.line;
      view.push_back(state["view"].is_string() ? state["view"].get<std::string>() : "");
      stored.push_back(Live(saves));
      ASSERT_TRUE(crash::UnreachableStates(stored.back(), progressFile).empty()) << play[i].command.line;
    }
    for (const auto& c : finish) ASSERT_TRUE(Run(*game, c, true, "the reference run, finish"));
    finalStored = Live(saves);
    EXPECT_EQ(game->Quit(), 0);
    for (std::size_t i = 0; i < play.size(); ++i)
      if (Writes(i)) writing.push_back(i);
  }

  bool Writes(std::size_t i) const { return !(stored[i + 1] == stored[i]); }

  // Where to go on after a kill that left the progress of stored[p] while
  // the block `block` was being played.
  struct Plan {
    std::size_t next = 0;
    std::string walkTo;      // the view to walk to before `next`; empty: the initial view will do
    bool startOver = false;  // the start block again, from the loading scene
    const char* kind = "";
  };
  Plan PlanResume(std::size_t block, std::size_t p) const {
    if (block == 0) {
      // Continue on the title needs a started game; before that, the start
      // block is all there is to replay.
      if (!stored[p].Find(progressFile, DataManager::SAVE_KEY_GAME_STARTED)) return {0, "", true, "start over"};
      return {blockStart[1], "", false, "at a step's start"};
    }
    std::vector<std::size_t> landed, pendingWrites;
    for (std::size_t w : writing) {
      if (w < blockStart[block] || w >= blockStart[block + 1]) continue;
      (w < p ? landed : pendingWrites).push_back(w);
    }
    if (landed.empty()) return {blockStart[block], "", false, "at a step's start"};
    if (pendingWrites.empty()) return {blockStart[block + 1], "", false, "at a step's start"};
    // The next write comes at the end of an animation, which the kill cut
    // short and no restart plays again: the step is played again, the
    // action that starts the animation included.
    if (!play[pendingWrites.front()].command.IsTap()) return {blockStart[block], "", false, "replaying a step"};
    std::size_t r = landed.back() + 1;
    while (r < pendingWrites.front() && play[r].command.IsWait()) ++r;
    return {r, view[r], false, "mid-step"};
  }

  // The step's moves from its start, in order, until the view is reached:
  // taps that saved nothing and changed the view in the reference (with the
  // waits after them). A spot that the saved part replaced (a solved lock
  // now showing the opened drawer) takes the tap in its place.
  bool WalkTo(crash::GameProcess& game, std::size_t block, std::size_t until, const std::string& target,
              const std::string& where) {
    auto current = [&] {
      const json state = game.Command("state");
      return state["view"].is_string() ? state["view"].get<std::string>() : "";
    };
    std::string at = current();
    for (std::size_t k = blockStart[block]; k < until && at != target;) {
      std::size_t m = k + 1;
      if (!play[k].command.IsTap() || Writes(k)) {
        k = m;
        continue;
      }
      while (m < until && play[m].command.IsWait()) ++m;
      if (view[m] != view[k]) {
        for (std::size_t n = k; n < m; ++n) {
          const json answer = game.Command(play[n].command.line);
          if (!answer.value("ok", false)) {
            ADD_FAILURE() << where << ": walking back, " << play[n].command.line << " answered " << answer.dump();
            return false;
          }
        }
        at = current();
      }
      k = m;
    }
    if (at != target) {
      ADD_FAILURE() << where << ": walking back reached " << at << ", not " << target;
      return false;
    }
    return true;
  }

  struct Figures {
    int kills = 0;
    int inWrite = 0;        // the command in flight writes in the reference
    int landedBefore = 0;   // ... and its writes were not on the disk
    int landedAfter = 0;    // ... and they were, all of them
    int answered = 0;       // its answer had come before the kill
    int whileStarting = 0;  // kills of a restarted game while it opened the save
    int syncFaults = 0;     // plays whose first game met a failed sync
    std::map<std::string, int> resumes;
    long commands = 0;
  };

  std::string Describe(std::uint32_t seed, int run, std::size_t i, double delay) const {
    std::ostringstream out;
    out << "seed " << seed << ", run " << run << ", kill during command " << i << " (" << play[i].command.line
        << ", step block " << play[i].block << ") after " << delay * 1e6 << " us";
    return out.str();
  }

  // Kills the game `delay` seconds into command i and checks the save it
  // left on the disk; `after` tells whether the command's writes were in it.
  bool KillDuring(std::unique_ptr<crash::GameProcess>& game, const TempDir& saves, std::size_t i, double delay,
                  const std::string& where, Figures& figures, bool& after) {
    game->Send(play[i].command.line);
    const auto until = Clock::now() + std::chrono::duration<double>(delay);
    while (Clock::now() < until) {
    }
    const bool answered = !game->Kill().empty();
    game.reset();

    std::string error;
    const auto disk = StoreDump::ReadCopy(Database(saves), work.path / "snapshot", error);
    if (!disk) FAIL_RUN(where << ": " << error);
    const bool before = *disk == stored[i];
    after = *disk == stored[i + 1];
    if (!before && !after)
      FAIL_RUN(where << ": the save is no prefix of the play (reference -> disk).\nAfter the last acknowledged "
                     << "command:\n"
                     << disk->DiffFrom(stored[i]) << "after the command in flight:\n"
                     << disk->DiffFrom(stored[i + 1]));
    if (answered && !after) FAIL_RUN(where << ": an acknowledged command was lost");
    if (const auto bad = crash::UnreachableStates(*disk, progressFile); !bad.empty())
      FAIL_RUN(where << ": unreachable state: " << bad.front());
    ++figures.kills;
    figures.answered += answered;
    if (Writes(i)) {
      ++figures.inWrite;
      (after ? figures.landedAfter : figures.landedBefore)++;
    }
    return true;
  }

  // Starts the game on a killed game's saves and kills it again while it
  // opens them: the save on the disk must stay as it was.
  bool KillWhileStarting(const TempDir& saves, std::mt19937& rng, const std::string& where, Figures& figures) {
    std::string error;
    const auto before = StoreDump::ReadCopy(Database(saves), work.path / "snapshot", error);
    if (!before) FAIL_RUN(where << ": " << error);
    const double delay = std::uniform_real_distribution<double>(0, 1.5 * launchSeconds)(rng);
    stderrFiles.push_back(work.path / ("stderr-" + std::to_string(stderrFiles.size()) + ".txt"));
    crash::GameProcess starting(saves.path, stderrFiles.back());
    const auto until = Clock::now() + std::chrono::duration<double>(delay);
    while (Clock::now() < until) {
    }
    starting.Kill();
    const auto after = StoreDump::ReadCopy(Database(saves), work.path / "snapshot", error);
    if (!after) FAIL_RUN(where << ": " << error);
    if (!(*after == *before))
      FAIL_RUN(where << ", then " << delay * 1e6 << " us into the restart: the save changed (before -> after):\n"
                     << after->DiffFrom(*before));
    ++figures.whileStarting;
    return true;
  }

  // Launches the game again on the same saves and brings it to where the
  // plan goes on: back to the initial view, then to the plan's view.
  bool Resume(std::unique_ptr<crash::GameProcess>& game, const TempDir& saves, std::size_t block, const Plan& plan,
              const std::string& where) {
    game = Launch(saves);
    if (plan.startOver) return true;
    for (const auto& c : resume)
      if (!Run(*game, c, true, where + ", resuming")) return false;
    if (!WaitUnlocked(*game, where)) return false;
    return plan.walkTo.empty() || WalkTo(*game, block, plan.next, plan.walkTo, where);
  }

  // One play from an empty save to the clear dialog with kills at the given
  // commands. False once a check failed.
  bool PlayWithKills(std::vector<std::size_t> kills, std::uint32_t seed, int run, std::mt19937& rng, Figures& figures) {
    TempDir saves;
    const std::size_t firstLaunch = stderrFiles.size();
    // Every third play's first game meets one failed sync: one of its open's
    // or of its first saves, before the first kill in most plays.
    const bool syncFault = run % 3 == 0;
    auto game = Launch(saves, syncFault ? FailingSyncEnv(1 + (run * 7) % 12) : std::vector<std::string>{});
    faultedLaunch = syncFault ? firstLaunch : std::string::npos;
    bool aligned = true;  // the stored progress is the reference's at i
    bool cleared = false;
    std::size_t i = 0;
    while (i < play.size()) {
      if (!kills.empty() && kills.front() <= i && aligned) {
        kills.erase(kills.begin());
        const double delay = std::uniform_real_distribution<double>(0, seconds[i])(rng);
        const std::string where = Describe(seed, run, i, delay);
        bool after = false;
        if (!KillDuring(game, saves, i, delay, where, figures, after)) return false;
        if (rng() % 4 == 0 && !KillWhileStarting(saves, rng, where, figures)) return false;
        const Plan plan = PlanResume(play[i].block, after ? i + 1 : i);
        ++figures.resumes[plan.kind];
        if (!Resume(game, saves, play[i].block, plan, where)) return false;
        if (const std::string repair = RepairSeen(saves, firstLaunch); !repair.empty())
          FAIL_RUN(where << ": " << repair);
        i = plan.next;
        aligned = Live(saves) == stored[i];
        cleared = i == play.size();
        continue;
      }
      const std::string where = "seed " + std::to_string(seed) + ", run " + std::to_string(run);
      if (!Run(*game, play[i].command, aligned, where)) return false;
      ++figures.commands;
      aligned = Live(saves) == stored[i + 1];
      ++i;
    }
    const std::string where = "seed " + std::to_string(seed) + ", run " + std::to_string(run) + ", at the end";
    if (!aligned) FAIL_RUN(where << ": the progress differs:\n" << Live(saves).DiffFrom(stored.back()));
    // A kill after the clear was saved leaves a cleared stage and no dialog
    // to close; otherwise the dialog is on the screen and the stage select
    // shows the mark.
    if (!cleared)
      for (const auto& c : finish)
        if (!Run(*game, c, true, where + ", finish")) return false;
    if (!(Live(saves) == finalStored))
      FAIL_RUN(where << ": the final progress differs:\n" << Live(saves).DiffFrom(finalStored));
    if (game->Quit() != 0) FAIL_RUN(where << ": the game did not quit cleanly");
    if (syncFault && testing_support::ReadAll(stderrFiles[firstLaunch]).find("sync fault:") != std::string::npos)
      ++figures.syncFaults;
    if (const std::string repair = RepairSeen(saves, firstLaunch); !repair.empty()) FAIL_RUN(where << ": " << repair);
    return true;
  }

  std::vector<PlayCommand> play;
  std::vector<std::size_t> blockStart;  // the first command of each block, and the end
  std::vector<Command> resume, finish;
  std::string progressFile;
  TempDir work;
  std::vector<fs::path> stderrFiles;  // one per launched game, in order
  std::size_t faultedLaunch = std::string::npos;  // the game of this play that met a failed sync

  std::vector<StoreDump> stored;     // stored[i]: on the disk after i commands of the reference
  std::vector<std::string> view;     // view[i]: the view after i commands ("" off the game screen)
  std::vector<double> seconds;       // how long command i took
  std::vector<std::size_t> writing;  // the commands after which the store changed
  double launchSeconds = 0;          // from starting the program to its first answer
  StoreDump finalStored;
};

TEST_F(CrashConsistency, AKilledGameKeepsEveryAcknowledgedActionWholeAndPlaysOnToTheClear) {
  const int wanted = EnvInt("MOONBAY_CRASH_KILLS", 100);
  const auto seed = static_cast<std::uint32_t>(EnvInt("MOONBAY_CRASH_SEED", 9));
  RecordReference();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(writing.empty());

  // Half the kills fall on a command that writes, where a frame's writes
  // could be torn; the rest anywhere in the play.
  std::mt19937 rng(seed);
  Figures figures;
  const auto start = Clock::now();
  for (int run = 1; figures.kills < wanted; ++run) {
    const int count = std::min(wanted - figures.kills, std::uniform_int_distribution<int>(5, 10)(rng));
    std::vector<std::size_t> kills;
    for (int k = 0; k < count; ++k) {
      if (rng() % 2)
        kills.push_back(writing[rng() % writing.size()]);
      else
        kills.push_back(rng() % play.size());
    }
    std::sort(kills.begin(), kills.end());
    kills.erase(std::unique(kills.begin(), kills.end()), kills.end());
    const int before = figures.kills;
    ASSERT_TRUE(PlayWithKills(kills, seed, run, rng, figures));
    ASSERT_GT(figures.kills, before) << "run " << run << " killed nothing";
  }
  std::ostringstream resumes;
  for (const auto& [kind, n] : figures.resumes) resumes << ", " << n << " " << kind;
  std::cout << "crash consistency (seed " << seed << "): " << figures.kills << " kills survived in "
            << std::chrono::duration<double>(Clock::now() - start).count() << " s; " << figures.inWrite
            << " during a command that saves (" << figures.landedBefore << " before its writes landed, "
            << figures.landedAfter << " after), " << figures.answered << " after the answer, and "
            << figures.whileStarting << " more while a restarted game opened the save; " << figures.syncFaults
            << " plays met a failed sync; resumed"
            << resumes.str().substr(1) << "; " << figures.commands << " commands played\n";
}

}  // namespace
