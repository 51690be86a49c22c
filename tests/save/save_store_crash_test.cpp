#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/save/save_store.h"
#include "save_test_support.h"

namespace {

using engine::SaveStore;
using engine::WriteResult;

// Runs `work` in a forked child, which reports through a pipe once `work`
// succeeded and then waits; the parent kills it with SIGKILL at that moment,
// so nothing after `work` (destructors, atexit, stdio flush) ever runs. The
// child only returns exit codes: a failure there names the step that failed.
// Returns an empty string when the child was killed as planned.
std::string RunThenKill(const std::function<int()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    const int failedStep = work();
    if (failedStep != 0) _exit(failedStep);
    const char ready = 'r';
    if (write(fds[1], &ready, 1) != 1) _exit(100);
    while (true) pause();
  }
  close(fds[1]);
  char ready = 0;
  const ssize_t got = read(fds[0], &ready, 1);
  close(fds[0]);
  if (got == 1) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != 1) {
    return WIFEXITED(status) ? "child stopped at step " + std::to_string(WEXITSTATUS(status))
                             : "child died before it was ready";
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "" : "child was not killed by SIGKILL";
}

struct CrashCase {
  const char* name;
  std::function<int(SaveStore&)> childWrites;  // 0 on success, else the failing step
  std::map<std::string, std::optional<std::string>> expectAfterKill;
};

TEST(SaveStoreCrash, OnlyWhatWasReportedDurableSurvivesAKill) {
  const std::vector<CrashCase> cases{
      {"write outside a frame",
       [](SaveStore& s) { return s.Write("slot1", "door", "string", "open") == WriteResult::Written ? 0 : 11; },
       {{"door", "open"}, {"lamp", "off"}, {"chest", "locked"}, {"key", std::nullopt}}},
      {"frame killed before its commit",
       [](SaveStore& s) {
         s.BeginFrame();
         if (s.Write("slot1", "door", "string", "open") != WriteResult::Queued) return 21;
         if (s.Write("slot1", "key", "string", "found") != WriteResult::Queued) return 22;
         return 0;
       },
       {{"door", "shut"}, {"lamp", "off"}, {"chest", "locked"}, {"key", std::nullopt}}},
      {"frame killed after its commit",
       [](SaveStore& s) {
         s.BeginFrame();
         if (s.Write("slot1", "door", "string", "open") != WriteResult::Queued) return 31;
         if (s.Write("slot1", "key", "string", "found") != WriteResult::Queued) return 32;
         return s.CommitFrame() ? 0 : 33;
       },
       {{"door", "open"}, {"lamp", "off"}, {"chest", "locked"}, {"key", "found"}}},
      // The idle frame's room for the WAL is zeros after the last frame; the
      // checkpoint makes the next commit overwrite the WAL from its start.
      {"writes into the room an idle frame made",
       [](SaveStore& s) {
         s.Idle();
         return s.Write("slot1", "door", "string", "open") == WriteResult::Written ? 0 : 41;
       },
       {{"door", "open"}, {"lamp", "off"}, {"chest", "locked"}, {"key", std::nullopt}}},
      {"write after an idle frame's checkpoint",
       [](SaveStore& s) {
         for (int i = 0; i < 40; ++i)
           if (s.Write("slot1", "door", "string", "ajar " + std::to_string(i)) != WriteResult::Written) return 51;
         s.Idle();
         if (s.Write("slot1", "key", "string", "found") != WriteResult::Written) return 52;
         s.Idle();
         return s.Write("slot1", "lamp", "string", "on") == WriteResult::Written ? 0 : 53;
       },
       {{"door", "ajar 39"}, {"lamp", "on"}, {"chest", "locked"}, {"key", "found"}}},
  };

  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    savetest::TempDir dir;
    {
      auto before = SaveStore::Open(dir.Path());
      ASSERT_NE(before, nullptr);
      before->Write("slot1", "door", "string", "shut");
      before->Write("slot1", "lamp", "string", "off");
      before->Write("slot1", "chest", "string", "locked");
    }

    const std::string outcome = RunThenKill([&] {
      // Released on purpose: the store must still be open when the kill
      // comes, and the child never gets to free anything anyway.
      SaveStore* store = SaveStore::Open(dir.Path()).release();
      return store ? c.childWrites(*store) : 1;
    });
    ASSERT_EQ(outcome, "");
    // Closing cleanly removes the -wal; finding it shows the kill met an open store.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "moonbay.db-wal"));

    savetest::LogCapture log;
    auto after = SaveStore::Open(dir.Path());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Info().movedAsideTo, std::nullopt);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    for (const auto& [key, expected] : c.expectAfterKill) {
      auto value = after->Read("slot1", key);
      EXPECT_EQ(value ? std::optional<std::string>(value->payload) : std::nullopt, expected) << key;
    }
  }
}

}  // namespace
