// The save is readable by the user alone: the folder the store creates is
// 0700 and the database with its -wal 0600, whatever the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "reliability_support.h"

namespace reliability {
namespace {

using testing_support::TempDir;

// Masks with 07777 to drop the file-type bits that st_mode also carries, so a folder compares
// equal to plain 0700u. When stat fails, the expectation records the path and the zeroed info
// makes the result 0, which matches none of the modes expected here.
unsigned Mode(const fs::path& path) {
  struct stat info{};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// A umask that would leave everything open to everyone, for the test's span.
class OpenUmask {
 public:
  // umask returns the mask it replaces, which the destructor puts back. The mask belongs to the
  // whole process, so without that the tests that follow would create files under it too.
  OpenUmask() : saved(::umask(0)) {}
  ~OpenUmask() { ::umask(saved); }

 private:
  mode_t saved;
};

TEST(SavePermissions, TheStoreCreatesItsFolderAndFilesForTheUserAlone) {
  OpenUmask umask;
  TempDir work;
  const fs::path folder = work.path / "data" / "moonbay";
  auto store = engine::SaveStore::Open(folder);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(Put(*store, "is_data_created", true), engine::WriteResult::Written);
  EXPECT_EQ(Mode(folder), 0700u);
  // The store is still open here, since SQLite normally deletes the -wal when the last connection
  // closes.
  for (const char* file : {"moonbay.db", "moonbay.db-wal"}) EXPECT_EQ(Mode(folder / file), 0600u) << file;
}

TEST(SavePermissions, AFolderThatExistsKeepsItsModeAndAFreshDatabaseAfterDamageIsPrivate) {
  OpenUmask umask;
  TempDir work;
  const fs::path folder = work.path / "chosen";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // mode is set and the store opens it.
  std::ofstream(folder / "moonbay.db", std::ios::binary) << "not a database, and long enough to be read as one";
  // 0604 is told apart both from the store's own 0600 and from the 0666 an open umask would give.
  fs::permissions(folder / "moonbay.db", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

  auto store = engine::SaveStore::Open(folder);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->Info().movedAsideTo.has_value());
  EXPECT_EQ(Mode(folder), 0755u) << "a folder the player chose is not ours to change";
  EXPECT_EQ(Mode(folder / "moonbay.db"), 0600u);
  EXPECT_EQ(Mode(*store->Info().movedAsideTo), 0604u) << "the damaged file is kept exactly as it was";
}

TEST(SavePermissions, TheProgramsSaveFolderIsPrivate) {
  TempDir work;
  const fs::path saves = work.path / "new" / "saves";
  const auto run = RunGame(testing_support::SourcePath("tests/fixtures/progress"), saves, "quit\n", work);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(Mode(saves), 0700u);
  EXPECT_EQ(Mode(saves / "moonbay.db"), 0600u);
}

}  // namespace
}  // namespace reliability
