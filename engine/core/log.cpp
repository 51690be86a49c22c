#include "engine/core/log.h"

#include <cstdio>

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
}  // namespace

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }
void ResetLogSink() { Sink() = WriteToStderr; }
void LogLine(LogLevel level, std::string_view line) { Sink()(level, line); }

}  // namespace engine
