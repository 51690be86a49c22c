#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One line per call. The sink is stderr unless a test or tool replaces it.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);
void ResetLogSink();
void LogLine(LogLevel level, std::string_view line);

template <typename... Args>
void Log(LogLevel level, const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  LogLine(level, out.str());
}
template <typename... Args> void LogInfo(const Args&... args) { Log(LogLevel::Info, args...); }
template <typename... Args> void LogWarning(const Args&... args) { Log(LogLevel::Warning, args...); }
template <typename... Args> void LogError(const Args&... args) { Log(LogLevel::Error, args...); }

}  // namespace engine
