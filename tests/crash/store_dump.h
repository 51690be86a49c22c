#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace crash {

// Every row of a save database's kv table, read with SQLite itself so that
// what is compared is what a restarted game would find on the disk.
class StoreDump {
 public:
  struct Value {
    std::string tag;
    std::string payload;
    bool operator==(const Value&) const = default;
  };
  using Key = std::pair<std::string, std::string>;  // file, key

  // Reads the database in place (a running game's, between its commands:
  // WAL lets a reader in without disturbing it).
  static std::optional<StoreDump> Read(const std::filesystem::path& database, std::string& error);
  // Copies the database with its -wal and -shm into `scratch` and reads the
  // copy: the first opener of a killed game's files must be the game itself.
  static std::optional<StoreDump> ReadCopy(const std::filesystem::path& database, const std::filesystem::path& scratch,
                                           std::string& error);

  const Value* Find(const std::string& file, const std::string& key) const;
  bool operator==(const StoreDump&) const = default;
  // What differs from `other`, key by key, list entries by index.
  std::string DiffFrom(const StoreDump& other) const;

  std::map<Key, Value> rows;
};

// States that no player can reach, in the progress file `progressFile`:
// a file with "is_data_created" lacking a list or holding one of the wrong
// length, a slot holding an item that is not Belonging, an item in two slots,
// a Belonging item in no slot. Empty when there is none.
std::vector<std::string> UnreachableStates(const StoreDump& dump, const std::string& progressFile);

}  // namespace crash
