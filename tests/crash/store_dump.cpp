/*
 * Loads the `kv` table of a SQLite save database into memory, so that tests can compare two
 * moments of a store and look for contradictory progress. Rows are keyed by file and key and carry
 * a tag and a payload. A dump comes from the database itself or from a scratch copy of it; the
 * diff and the consistency check then work on dumps alone, through Find(), and never go back to
 * the disk.
 */
#include "tests/crash/store_dump.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/save/save_codec.h"
#include "game/state/data_manager.h"
#include "game/state/types.h"

namespace crash {
namespace fs = std::filesystem;

std::optional<StoreDump> StoreDump::Read(const fs::path& database, std::string& error) {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a missing database is an error instead of a new empty file.
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = "cannot open " + database.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite usually hands out a handle even when opening fails, and it must still be closed;
    // closing a null one does nothing. The message belongs to the handle, so it is copied first.
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_busy_timeout(db, 5000);
  // A reader leaves the files as it found them: no checkpoint on close, which
  // would also cost a sync per read.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_stmt* stmt = nullptr;
  StoreDump dump;
  int rc = sqlite3_prepare_v2(db, "SELECT file, key, tag, payload FROM kv", -1, &stmt, nullptr);
  // Taken by pointer and length, so zero bytes inside a value survive. SQLite returns a null
  // pointer for NULL and for an empty blob; both become an empty string.
  auto text = [&](int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
  };
  // `rc` carries the outcome out of the loop: SQLITE_DONE after the last row, otherwise the error
  // of the prepare or of the step that failed. Each row resets it to keep the loop going.
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    dump.rows[{text(0), text(1)}] = {text(2), text(3)};
    rc = SQLITE_OK;
  }
  // A store that has not made its table yet holds nothing.
  const bool noTable = rc == SQLITE_ERROR && std::string(sqlite3_errmsg(db)).find("no such table") != std::string::npos;
  if (rc != SQLITE_DONE && !noTable) error = "cannot read " + database.string() + ": " + sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (rc != SQLITE_DONE && !noTable) return std::nullopt;
  return dump;
}

// Opening a database can make SQLite change its side files, so this reads a copy and leaves the
// original alone. `scratch` is emptied first and must hold nothing worth keeping.
std::optional<StoreDump> StoreDump::ReadCopy(const fs::path& database, const fs::path& scratch, std::string& error) {
  std::error_code ec;
  fs::remove_all(scratch, ec);
  fs::create_directories(scratch, ec);
  const fs::path copy = scratch / database.filename();
  // Committed rows may still be only in the "-wal" file, and SQLite finds it by the database's
  // name, so the copies keep the same suffixes.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path from = database.string() + suffix;
    if (!fs::exists(from)) continue;
    fs::copy_file(from, copy.string() + suffix, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = "cannot copy " + from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  // A database that was never created counts as an empty store here, whereas Read() reports an
  // error.
  if (!fs::exists(copy)) return StoreDump{};
  return Read(copy, error);
}

// The pointer leads into `rows`, so it must not outlive the dump.
const StoreDump::Value* StoreDump::Find(const std::string& file, const std::string& key) const {
  const auto it = rows.find({file, key});
  return it == rows.end() ? nullptr : &it->second;
}

namespace {

// Lists 1, 2, 3 and 1, 5, 3 give "[1] 2 -> 5 ". At most eight changed entries are printed, and
// entries beyond the shorter list show only in the length. If either side does not decode, both
// are quoted raw.
std::string ListDiff(const std::string& before, const std::string& after) {
  const auto a = engine::DecodeIntList(before), b = engine::DecodeIntList(after);
  if (!a || !b) return "\"" + before + "\" -> \"" + after + "\"";
  std::ostringstream out;
  if (a->size() != b->size()) out << "length " << a->size() << " -> " << b->size() << "; ";
  int shown = 0;
  for (std::size_t i = 0; i < std::min(a->size(), b->size()) && shown < 8; ++i)
    if ((*a)[i] != (*b)[i]) out << "[" << i << "] " << (*a)[i] << " -> " << (*b)[i] << " ", ++shown;
  return out.str();
}

}  // namespace

std::string StoreDump::DiffFrom(const StoreDump& other) const {
  // Keys of both sides are needed: rows that were added exist only here, rows that were removed
  // only in `other`, which is the "before" side.
  std::set<Key> keys;
  for (const auto& [k, v] : rows) keys.insert(k);
  for (const auto& [k, v] : other.rows) keys.insert(k);
  std::ostringstream out;
  for (const Key& k : keys) {
    const Value* mine = Find(k.first, k.second);
    const Value* theirs = other.Find(k.first, k.second);
    if (mine && theirs && *mine == *theirs) continue;
    out << k.first << "/" << k.second << ": ";
    if (!theirs)
      out << "absent -> " << mine->payload;
    else if (!mine)
      out << theirs->payload << " -> absent";
    else
      out << ListDiff(theirs->payload, mine->payload);
    out << "\n";
  }
  return out.str();
}

std::vector<std::string> UnreachableStates(const StoreDump& dump, const std::string& progressFile) {
  std::vector<std::string> found;
  // Without this mark nothing else is checked, and the store passes as having no progress.
  if (!dump.Find(progressFile, DataManager::SAVE_KEY_DATA_CREATED)) return found;
  // Records the first problem with a row and returns an empty list, which tells the caller that
  // the entries cannot be used.
  auto list = [&](const std::string& key, const std::string& tag, int length) -> std::vector<std::int32_t> {
    const StoreDump::Value* v = dump.Find(progressFile, key);
    if (!v) {
      found.push_back("the mark without \"" + key + "\"");
      return {};
    }
    auto decoded = engine::DecodeIntList(v->payload);
    if (v->tag != tag || !decoded) {
      found.push_back("\"" + key + "\" is not a " + tag);
      return {};
    }
    if (static_cast<int>(decoded->size()) != length) {
      found.push_back("\"" + key + "\" has " + std::to_string(decoded->size()) + " entries, not " +
                      std::to_string(length));
      return {};
    }
    return *decoded;
  };
  const auto slots = list(DataManager::SAVE_KEY_ITEM_BELONGING, engine::SaveCodec<std::vector<ItemTypes>>::Tag(),
                          DataManager::SLOT_COUNT);
  const auto items = list(DataManager::SAVE_KEY_ITEM_STATUS, engine::SaveCodec<std::vector<ItemStatus>>::Tag(),
                          DataManager::ITEM_COUNT);
  // Only presence, tag and length matter here; the flag values themselves are not judged.
  list(DataManager::SAVE_KEY_FLAG_STATUS, engine::SaveCodec<std::vector<LogicStatus>>::Tag(), DataManager::FLAG_COUNT);
  if (slots.empty() || items.empty()) return found;

  const auto belonging = static_cast<std::int32_t>(ItemStatus::Belonging);
  std::set<std::int32_t> inSlots;
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    const std::int32_t item = slots[slot];
    if (item == static_cast<std::int32_t>(ItemTypes::None)) continue;
    const std::string where = "slot " + std::to_string(slot) + " holds item " + std::to_string(item);
    // The range test has to come first, since the next branch uses the item as an index.
    if (item < 0 || item >= static_cast<std::int32_t>(items.size()))
      found.push_back(where + ", which does not exist");
    else if (items[item] != belonging)
      found.push_back(where + " whose status is " + std::to_string(items[item]));
    // Item 2 in slots 0 and 3 is accepted at slot 0 and reported at slot 3, where the insert finds
    // it already present.
    if (!inSlots.insert(item).second) found.push_back("item " + std::to_string(item) + " is in two slots");
  }
  // The opposite direction: the loop over slots cannot notice an item that no slot mentions.
  for (std::size_t item = 0; item < items.size(); ++item)
    if (items[item] == belonging && !inSlots.count(static_cast<std::int32_t>(item)))
      found.push_back("item " + std::to_string(item) + " is Belonging but in no slot");
  return found;
}

}  // namespace crash
