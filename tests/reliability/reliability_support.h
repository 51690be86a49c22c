/*
 * Gives the reliability tests typed access to a save store, lists to compare with, a way to run
 * the program and a look at what it logged. Put and Get go through SaveCodec, so a value is stored
 * with the tag of its C++ type and read back only under that tag. Slots, Items and Flags build
 * full-length lists, used both as stored input and as expected results. RunGame starts the program
 * as a separate process, whose stderr ExpectNoCrashReport searches, while LogCapture sees only the
 * log of the test's own process.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/save/save_codec.h"
#include "engine/save/save_store.h"
#include "game/state/types.h"
#include "tests/support/run_program.h"

namespace reliability {

namespace fs = std::filesystem;

using SlotList = std::vector<ItemTypes>;
using ItemList = std::vector<ItemStatus>;
using FlagList = std::vector<LogicStatus>;

// The save file that tests/fixtures/progress names.
inline constexpr std::string_view kProgressFile = "progress";

struct LogRecord {
  engine::LogLevel level;
  std::string text;
};

// Collects every log line while alive.
class LogCapture {
 public:
  LogCapture() {
    // The sink keeps a pointer to this object, which is why copying is deleted and the destructor
    // has to take the sink away.
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      // The line is copied because a string_view does not own the text it shows.
      lines.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() { engine::ResetLogSink(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogRecord> lines;
};

inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

template <typename T>
engine::WriteResult Put(engine::SaveStore& store, std::string_view key, const T& value,
                        std::string_view file = kProgressFile) {
  // The tag follows from T as deduced from the argument: `true` is stored as a bool and
  // std::int32_t{3} as an integer, whatever the key normally holds.
  return store.Write(file, key, engine::SaveCodec<T>::Tag(), engine::SaveCodec<T>::Encode(value));
}

template <typename T>
std::optional<T> Get(const engine::SaveStore& store, std::string_view key, std::string_view file = kProgressFile) {
  const auto stored = store.Read(file, key);
  // An absent key and a value of another type both give nullopt, so a caller that must tell them
  // apart has to use Read.
  if (!stored || stored->typeTag != engine::SaveCodec<T>::Tag()) return std::nullopt;
  return engine::SaveCodec<T>::Decode(stored->payload);
}

// Lists of the usual lengths, all None, with the given entries set.
inline SlotList Slots(std::initializer_list<std::pair<int, ItemTypes>> set = {}) {
  SlotList list(6, ItemTypes::None);
  // Indexes are not checked, so they must lie between 0 and 5.
  for (auto [i, v] : set) list[i] = v;
  return list;
}
inline ItemList Items(std::initializer_list<std::pair<ItemTypes, ItemStatus>> set = {}) {
  ItemList list(static_cast<std::size_t>(ItemTypes::MAX), ItemStatus::None);
  // The enum's number is the index: Item002 sets entry 1. A value outside 0 to MAX - 1 would write
  // outside the list.
  for (auto [i, v] : set) list[static_cast<std::size_t>(i)] = v;
  return list;
}
inline FlagList Flags(std::initializer_list<std::pair<LogicFlags, LogicStatus>> set = {}) {
  FlagList list(static_cast<std::size_t>(LogicFlags::Max), LogicStatus::None);
  for (auto [i, v] : set) list[static_cast<std::size_t>(i)] = v;
  return list;
}

// Runs build/moonbay headless on a content folder and a save folder with the
// given commands on standard input.
inline testing_support::ProgramRun RunGame(const fs::path& content, const fs::path& saves, const std::string& commands,
                                           const testing_support::TempDir& work) {
  return testing_support::RunMoonbay(
      {"--headless", "--content", content.string(), "--save-dir", saves.string()}, commands, work);
}

// What a sanitizer, an uncaught exception or a failed assert leaves on stderr.
inline void ExpectNoCrashReport(const testing_support::ProgramRun& run) {
  // The signs are plain substrings, so a message the program prints on purpose must not contain
  // any of them.
  for (const char* sign : {"Sanitizer", "runtime error:", "terminate called", "Assertion", "Segmentation"})
    EXPECT_FALSE(Contains(run.err, sign)) << run.err;
}

inline std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  std::error_code ec;
  // With the error code, a folder that cannot be read gives an empty result instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

}  // namespace reliability
