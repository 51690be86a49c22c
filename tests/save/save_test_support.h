/*
 * Gives the save tests a throwaway folder, a record of the engine's log, and whole-file byte
 * access. Both classes tie their effect to scope: construction makes the folder or installs the
 * log sink, destruction undoes it. The byte helpers report no errors, so a file that cannot be
 * opened reads as an empty string.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace savetest {

// A fresh folder per test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "moonbay-save-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the path is taken from the string only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct LogRecord {
  engine::LogLevel level;
  std::string text;
};

// Collects every log line while alive.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so the capture must neither move nor be copied while
    // installed.
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() { engine::ResetLogSink(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogRecord> lines;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace savetest
