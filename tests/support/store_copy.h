#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/save/save_store.h"

namespace testing_support {

// What a store's files on the disk hold, read through a copy of them: an open
// store keeps its database locked, and the files hold only committed frames,
// which is what a game started afresh would find. `scratch` is emptied first.
inline std::unique_ptr<engine::SaveStore> OpenCopyOfStore(const std::filesystem::path& folder,
                                                          const std::filesystem::path& scratch,
                                                          std::string_view dbName = "moonbay.db") {
  namespace fs = std::filesystem;
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path from = folder / (std::string(dbName) + suffix);
    if (fs::exists(from)) fs::copy_file(from, scratch / from.filename());
  }
  return engine::SaveStore::Open(scratch, dbName);
}

}  // namespace testing_support
