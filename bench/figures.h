#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

namespace bench {

// The table of figures that scripts/bench prints: every performance goal in a
// fixed order, whether or not this run measured it. A benchmark records its
// row by key; a row nobody recorded says it was not run.
enum class Verdict { Met, Missed, SideBySide };

// `sides` carries both measurements of a ratio, or other context.
void Record(const std::string& key, std::string measured, std::string sides, Verdict verdict);
void RecordFailure(const std::string& key, const std::string& reason);
void PrintTable(std::ostream& out);
// The rows this run recorded, as JSON (key, figure, goal, measured, sides, verdict), for
// bench/make_performance.py to merge into the committed results.
void WriteRows(const std::filesystem::path& file);

std::string Micros(double micros);  // "193 µs"
std::string Millis(double micros);  // "41.2 ms"
std::string Times(double ratio);    // "1.08×"

// Where the benchmarks put their files: MOONBAY_BENCH_DIR, else the current
// folder. Durable-write figures compare files in one folder, so they share
// this disk and file system.
std::filesystem::path DataRoot();

// A fresh folder below DataRoot(), removed with its files afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& label);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

}  // namespace bench
