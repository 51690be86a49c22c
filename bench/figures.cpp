/*
 * Collects one result per table row in a map held for the life of the process, then renders that
 * map either as a Markdown table or as JSON. The fixed row list drives both sides: recording
 * rejects a key that is not in it, and output walks it, so the order in which benchmarks ran does
 * not show. Results have to be recorded before the output functions are called, since those read
 * the map as it stands. The rest turns measured numbers into text and gives benchmarks a place on
 * disk.
 */
#include "bench/figures.h"

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bench {
namespace {

// `figure` and `goal` are display text only. The verdict comes from the caller, so a changed goal
// also needs its threshold changed in the benchmark that records the row.
struct Row {
  const char* key;
  const char* figure;
  const char* goal;
};

// The size must match the entries: with a larger number the spare rows would hold null pointers,
// which Find would then compare against.
constexpr std::array<Row, 20> kRows{{
    {"idle_frame", "Idle frame: Runtime::Step, game screen on a view, no drawing", "median ≤ 20 µs"},
    {"durable_write", "Durable write: one frame's commit of the 200-entry flag list", "≤ 1.3 × bare"},
    {"pickup_tap", "Pick-up tap: slot list + item list in one frame's commit", "≤ 1.3 × bare"},
    {"json_file", "Alternative: one JSON file per save file (temp + fsync + rename + dir fsync)", "side by side"},
    {"rollback_journal", "Alternative: SQLite rollback journal, synchronous=FULL", "side by side"},
    {"untuned_wal", "Before tuning: SQLite WAL, synchronous=FULL, automatic checkpoints", "side by side"},
    {"no_stall", "Save tail: p99.9 of 5,000 consecutive durable writes vs p99.9 of the bare writes between them",
     "≤ 1.3 × bare p99.9"},
    {"untuned_stall", "Before tuning: slowest of 5,000 consecutive durable writes", "side by side"},
    {"cold_headless", "Cold start headless: process start to the title screen accepting taps", "median ≤ 100 ms"},
    {"cold_sdl", "Cold start SDL offscreen: process start to the first drawn frame", "median ≤ 500 ms"},
    {"view_tour", "Entering a view: touring every view with drawing", "max ≤ 33 ms, p99 ≤ 16.7 ms"},
    {"slow_disk_tour", "Slow disk: the tour with 100 ms in every fdatasync, saves on the writer thread",
     "Runtime::Step max ≤ 16.7 ms, tour ≤ plain tour"},
    {"drawing", "Drawing: full view + controls at 720×1280, warm cache, vs a bare SDL loop", "≤ 1.5 × bare"},
    {"memory_tour", "Memory: peak resident size touring every view with drawing", "≤ 200 MB"},
    {"memory_headless", "Memory: peak resident size of the headless playthrough", "≤ 40 MB"},
    {"playthrough", "Playthrough headless: wall time, durable writes, time per write", "report"},
    {"svg_off_frame", "Rasterising a full-screen SVG never on the frame that needs it", "never on that frame"},
    {"still_screen", "Still screen: CPU of the game and frames presented, window loop, settled screens",
     "≤ 2 % of one core, 0 frames/s"},
    {"still_screen_x11", "Still screen in an X window (Xvfb): CPU of the game and of the X server, frames presented",
     "≤ 2 % of one core, 0 frames/s"},
    {"moving_screen", "Moving screen: frames presented per second while the picture moves", "≥ 55 per second at 60 Hz"},
}};

struct Result {
  std::string measured;
  std::string sides;
  std::string verdict;
};

// Built on first use, so it does not depend on the initialisation order of other globals. Access
// is not locked.
std::map<std::string, Result>& Results() {
  static std::map<std::string, Result> results;
  return results;
}

const Row& Find(const std::string& key) {
  for (const Row& row : kRows)
    if (key == row.key) return row;
  throw std::logic_error("no table row " + key);
}

std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

void Record(const std::string& key, std::string measured, std::string sides, Verdict verdict) {
  // Called only for its throw: a misspelled key would otherwise be stored and never printed.
  Find(key);
  const char* word = verdict == Verdict::Met ? "met" : verdict == Verdict::Missed ? "MISSED" : "—";
  // A later result for the same key replaces the earlier one, so a failure after a recorded figure
  // wins.
  Results()[key] = Result{std::move(measured), std::move(sides), word};
}

void RecordFailure(const std::string& key, const std::string& reason) {
  Find(key);
  Results()[key] = Result{"failed: " + reason, "", "FAILED"};
}

void PrintTable(std::ostream& out) {
  out << "| Figure | Goal | Measured | Both sides / context | Goal met |\n"
      << "|---|---|---|---|---|\n";
  for (const Row& row : kRows) {
    out << "| " << row.figure << " | " << row.goal << " | ";
    auto found = Results().find(row.key);
    if (found != Results().end()) {
      out << found->second.measured << " | " << found->second.sides << " | " << found->second.verdict << " |\n";
    } else {
      out << "not run (filtered out) | | — |\n";
    }
  }
}

void WriteRows(const std::filesystem::path& file) {
  nlohmann::json rows = nlohmann::json::array();
  for (const Row& row : kRows) {
    auto found = Results().find(row.key);
    // Rows without a result are left out, while failed ones are written with the verdict FAILED.
    if (found == Results().end()) continue;
    rows.push_back({{"key", row.key}, {"figure", row.figure}, {"goal", row.goal}, {"measured", found->second.measured},
                    {"sides", found->second.sides}, {"verdict", found->second.verdict}});
  }
  std::ofstream out(file);
  out << rows.dump(1) << "\n";
  // A stream that failed to open stays in its failed state, so this one check covers opening as
  // well as writing.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Below 10 two decimals are kept: 9.5 gives "9.50 µs" and 193.4 gives "193 µs". Negative
// differences also take the two-decimal form.
std::string Micros(double micros) { return Format(micros < 10 ? "%.2f µs" : "%.0f µs", micros); }
std::string Millis(double micros) { return Format("%.1f ms", micros / 1000.0); }
std::string Times(double ratio) { return Format("%.2f×", ratio); }

std::filesystem::path DataRoot() {
  const char* dir = std::getenv("MOONBAY_BENCH_DIR");
  // An empty variable counts as unset.
  return dir != nullptr && *dir != '\0' ? std::filesystem::path(dir) : std::filesystem::current_path();
}

ScratchFolder::ScratchFolder(const std::string& label) {
  // mkdtemp creates only the last path component, so the root has to exist first.
  std::filesystem::create_directories(DataRoot());
  std::string pattern = (DataRoot() / (label + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder like " + pattern);
  path = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

}  // namespace bench
