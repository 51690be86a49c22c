// The whole stage played through the automation, as the headless program
// plays it (writer thread, answers after durability), on disks that fail: the
// store it leaves is the one a clean play leaves.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/mount.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "backends/headless/ad_commands.h"
#include "backends/headless/headless_game.h"
#include "reliability_support.h"
#include "tests/support/fault_vfs.h"

namespace reliability {
namespace {

using testing_support::DiskCall;
using testing_support::FaultVfs;

// Every row of the database, in order, as one text.
std::string Dump(const fs::path& database) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT file, key, tag, hex(payload) FROM kv ORDER BY file, key", -1, &stmt,
                           nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < 4; ++c) {
          out += reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          out += c == 3 ? '\n' : ' ';
        }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

// Plays the e2e script to its end on a fresh save folder; the store's dump after.
std::string Play(const fs::path& saves, int& failedAnswers) {
  headless::HeadlessSettings settings;
  settings.contentDir = testing_support::SourcePath("content");
  settings.saveDir = saves;
  {
    headless::HeadlessGame game(app::Types(), settings);
    if (const engine::ErrorOr<void> started = game.Start(); started.IsError()) {
      ADD_FAILURE() << started.ErrorText();
      return {};
    }
    headless::Automation automation(game);
    app::InstallGameAutomation(automation);
    headless::InstallAdCommands(automation, game);
    std::ifstream script(testing_support::SourcePath("tests/e2e/playthrough.script"));
    std::ostringstream answers;
    headless::RunAutomation(automation, script, answers, false);
    std::istringstream lines(answers.str());
    for (std::string line; std::getline(lines, line);)
      if (line.find("\"ok\":false") != std::string::npos) ++failedAnswers;
  }
  return Dump(saves / "moonbay.db");
}

std::string CleanPlay() {
  testing_support::TempDir saves;
  int failedAnswers = 0;
  const std::string dump = Play(saves.path, failedAnswers);
  EXPECT_EQ(failedAnswers, 0);
  return dump;
}

// One failed sync at each sync call of the play in turn (every
// MOONBAY_SYNC_FAULT_STRIDE-th under the sanitizers, still across the whole
// play): a failed frame is committed again, never dropped, and a failed first
// open is tried again.
TEST(PlaythroughDiskFault, OneFailedSyncAtAnyCallOfThePlayLeavesTheCleanPlaysStore) {
  FaultVfs vfs;
  LogCapture log;
  int failedAnswers = 0;
  std::string clean;
  int syncs = 0;
  {
    testing_support::TempDir saves;
    clean = Play(saves.path, failedAnswers);
    syncs = vfs.Calls(DiskCall::Sync);
  }
  ASSERT_EQ(failedAnswers, 0);
  ASSERT_FALSE(clean.empty());
  ASSERT_GT(syncs, 20);

  const char* strideText = std::getenv("MOONBAY_SYNC_FAULT_STRIDE");
  const int stride = std::max(1, strideText != nullptr ? std::atoi(strideText) : 1);
  int fired = 0;
  for (int nth = 1; nth <= syncs; nth += stride) {
    SCOPED_TRACE("failed sync " + std::to_string(nth) + " of " + std::to_string(syncs));
    testing_support::TempDir saves;
    const int injected = vfs.Injected();
    log.lines.clear();
    vfs.FailAt(DiskCall::Sync, nth, SQLITE_IOERR_FSYNC);
    const std::string dump = Play(saves.path, failedAnswers);
    vfs.Clear();
    // Frames merge into commits as the writer finds them, so a play may make
    // a few syncs fewer than the clean one.
    if (vfs.Injected() == injected) continue;
    ++fired;
    EXPECT_EQ(failedAnswers, 0);
    std::string said;
    for (const auto& line : log.lines) said += line.text + "\n";
    ASSERT_EQ(dump, clean) << "the store differs from the clean play's; the log said:\n" << said;
  }
  EXPECT_GE(fired, (syncs / stride) * 9 / 10);
}

// A real 64 KiB disk (tmpfs; mounting needs root, so elsewhere this is
// skipped): the WAL takes no reserved room there, and every frame is saved.
TEST(PlaythroughDiskFault, ThePlayIsSavedWholeOnA64KiBDisk) {
  const std::string clean = CleanPlay();
  testing_support::TempDir work;
  const fs::path disk = work.path / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
    GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (needs root)";
  LogCapture log;
  int failedAnswers = 0;
  const std::string dump = Play(disk, failedAnswers);
  std::string said;
  for (const auto& line : log.lines) said += line.text + "\n";
  ::umount(disk.c_str());
  EXPECT_EQ(failedAnswers, 0);
  EXPECT_EQ(dump, clean) << said;
  EXPECT_EQ(said.find("saving is failing"), std::string::npos) << said;
}

}  // namespace
}  // namespace reliability
