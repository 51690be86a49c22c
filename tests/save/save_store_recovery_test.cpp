/*
 * Gives the store a damaged or foreign database, or a location it cannot use, and checks what Open
 * does with it. A bad database is renamed beside the new one with its bytes unchanged, one error
 * line names the kept file, and a fresh store works in its place. An unusable location gives no
 * store and leaves the folder's entries as they were. The tests record bytes or file names before
 * Open and compare them afterwards, so that order matters.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <random>

#include "engine/save/save_store.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;
using engine::WriteResult;

// The same size and seed give the same bytes, so a test can build the expected content again
// instead of keeping a copy.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A real save of many pages, closed cleanly so the -wal is folded back into it.
void WriteHealthySave(const fs::path& folder) {
  auto store = SaveStore::Open(folder);
  ASSERT_NE(store, nullptr);
  store->BeginFrame();
  // 300 values of 1000 bytes make at least 300,000 bytes, far more than the stretch that is
  // overwritten later, so that damage falls inside the file.
  for (int i = 0; i < 300; ++i) store->Write("slot1", "key" + std::to_string(i), "string", std::string(1000, 'v'));
  ASSERT_TRUE(store->CommitFrame());
}

void Overwrite(const fs::path& file, std::size_t offset, const std::string& bytes) {
  // Opening for both in and out keeps the existing content; out alone would empty the file first.
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  io.seekp(static_cast<std::streamoff>(offset));
  io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One way to spoil a save; the test runs the whole recovery check once for each, in a folder of
// its own.
struct Damage {
  const char* name;
  std::function<void(const fs::path& folder)> make;  // leaves a damaged folder/moonbay.db
};

const std::vector<Damage>& DamageCases() {
  static const std::vector<Damage> cases{
      {"not a database at all",
       [](const fs::path& folder) {
         savetest::WriteBytes(folder / "moonbay.db", Noise(3 * 4096, 1));
         savetest::WriteBytes(folder / "moonbay.db-wal", "wal bytes of the old database");
       }},
      {"pages overwritten in a valid database",
       [](const fs::path& folder) {
         WriteHealthySave(folder);
         // Overwrites bytes 4196 up to 16484. The header at the start of the file stays intact, so
         // the file still looks like a database until its later pages are read.
         Overwrite(folder / "moonbay.db", 4096 + 100, Noise(3 * 4096, 2));
       }},
      {"valid database cut short",
       [](const fs::path& folder) {
         WriteHealthySave(folder);
         fs::resize_file(folder / "moonbay.db", fs::file_size(folder / "moonbay.db") / 2);
       }},
      {"another program's database with a kv table",
       [](const fs::path& folder) {
         sqlite3* db = nullptr;
         sqlite3_open((folder / "moonbay.db").c_str(), &db);
         // This file is sound as far as sqlite is concerned; only what it contains tells that it
         // is not a save.
         sqlite3_exec(db, "CREATE TABLE kv(k TEXT PRIMARY KEY, v TEXT); INSERT INTO kv VALUES('a', 'b')", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  return cases;
}

TEST(SaveStoreRecovery, ADamagedDatabaseIsKeptAsideWithOneLineAndAFreshOneWorks) {
  for (const Damage& damage : DamageCases()) {
    SCOPED_TRACE(damage.name);
    savetest::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(damage.make(dir.Path()));
    const fs::path database = dir.Path() / "moonbay.db";
    // Must be read before Open, which moves the file away and puts a fresh one under its name.
    const std::string original = savetest::ReadBytes(database);
    const bool hadWal = fs::exists(dir.Path() / "moonbay.db-wal");
    const std::string originalWal = hadWal ? savetest::ReadBytes(dir.Path() / "moonbay.db-wal") : "";

    savetest::LogCapture log;
    auto store = SaveStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->Info().movedAsideTo.has_value());
    const fs::path aside = *store->Info().movedAsideTo;
    EXPECT_EQ(aside.parent_path(), dir.Path());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(aside.filename().string().rfind("moonbay.db.damaged-", 0), 0u) << aside;
    // Compared inside EXPECT_TRUE so that a failure does not print the binary content of both
    // files.
    EXPECT_TRUE(savetest::ReadBytes(aside) == original) << "the kept file differs from the damaged one";
    if (hadWal) {
      EXPECT_EQ(savetest::ReadBytes(aside.string() + "-wal"), originalWal);
    }

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(aside.string()), std::string::npos) << log.lines[0].text;
    EXPECT_EQ(log.lines[0].text.find('\n'), std::string::npos) << log.lines[0].text;

    EXPECT_FALSE(store->FileExists("slot1"));
    EXPECT_EQ(store->Write("slot1", "door", "string", "open"), WriteResult::Written);
    store.reset();
    store = SaveStore::Open(dir.Path());
    ASSERT_NE(store, nullptr);
    // The fresh database must be accepted on the second open: nothing is moved aside again, and
    // the log still holds the single line from the first.
    EXPECT_EQ(store->Info().movedAsideTo, std::nullopt);
    EXPECT_TRUE(store->KeyExists("slot1", "door"));
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST(SaveStoreRecovery, KeepingAsideNeverReplacesAnEarlierKeptFile) {
  savetest::TempDir dir;
  savetest::WriteBytes(dir.Path() / "moonbay.db", Noise(4096, 3));
  // Earlier damaged files carrying every stamp this open could pick.
  std::vector<fs::path> earlier;
  const std::time_t now = std::time(nullptr);
  // Takes the five seconds from one before now to three after, so the stamp is occupied even if
  // the clock ticks on before Open picks a name.
  for (std::time_t t = now - 1; t <= now + 3; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    earlier.push_back(dir.Path() / ("moonbay.db.damaged-" + std::string(stamp)));
    // Each file contains its own path, so a file that was replaced or swapped with another is
    // noticed below.
    savetest::WriteBytes(earlier.back(), "earlier " + earlier.back().string());
  }

  savetest::LogCapture log;
  auto store = SaveStore::Open(dir.Path());
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->Info().movedAsideTo.has_value());
  for (const fs::path& path : earlier) {
    EXPECT_NE(*store->Info().movedAsideTo, path);
    EXPECT_EQ(savetest::ReadBytes(path), "earlier " + path.string());
  }
  EXPECT_EQ(savetest::ReadBytes(*store->Info().movedAsideTo), Noise(4096, 3));
}

TEST(SaveStoreRecovery, AnUnusableLocationGivesNoStoreAndMovesNothing) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> prepare;
    std::string folder;  // below the temporary folder
  };
  const std::vector<Case> cases{
      {"save folder is a regular file", [](const fs::path& root) { savetest::WriteBytes(root / "saves", "x"); },
       "saves"},
      {"database name is taken by a folder", [](const fs::path& root) { fs::create_directories(root / "moonbay.db"); },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    savetest::TempDir dir;
    c.prepare(dir.Path());
    // Lists only the top level. The order of iteration is unspecified, so both lists are sorted
    // before they are compared.
    std::vector<fs::path> before{fs::directory_iterator(dir.Path()), fs::directory_iterator()};

    savetest::LogCapture log;
    // With an empty c.folder this is still the temporary folder itself, where the name moonbay.db
    // belongs to a directory.
    EXPECT_EQ(SaveStore::Open(dir.Path() / c.folder), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    std::vector<fs::path> after{fs::directory_iterator(dir.Path()), fs::directory_iterator()};
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
  }
}

}  // namespace
