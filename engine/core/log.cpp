#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
void WriteToStderr(LogLevel level, std::string_view line) {
  const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "moonbay: %s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}
LogSink& Sink() {
  static LogSink sink = WriteToStderr;
  return sink;
}
// The save store's writer thread logs too: lines never interleave, and a
// sink is never replaced while it runs.
std::recursive_mutex& SinkMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
}  // namespace

void SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  Sink() = std::move(sink);
}
void ResetLogSink() {
  std::lock_guard lock(SinkMutex());
  Sink() = WriteToStderr;
}
void LogLine(LogLevel level, std::string_view line) {
  std::lock_guard lock(SinkMutex());
  Sink()(level, line);
}

}  // namespace engine
