/*
 * Reads the process's own memory figures from Linux's /proc and formats sizes for the benchmark
 * reports.
 */
#include "bench/resident_memory.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {
namespace {

std::size_t StatusField(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The colon in the match keeps a longer field name from matching. The figures are in kB: stoull
  // skips the leading blanks and stops before the unit.
  while (std::getline(status, line))
    if (line.compare(0, name.size() + 1, name + ":") == 0) return std::stoull(line.substr(name.size() + 1)) * 1024;
  return 0;
}

}  // namespace

std::size_t ResidentBytes() { return StatusField("VmRSS"); }
std::size_t PeakResidentBytes() { return StatusField("VmHWM"); }

bool ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
}

std::string Megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

}  // namespace bench
