// Runs every benchmark (Google Benchmark flags work: --benchmark_filter, ...)
// and prints one table of the figures instead of the per-benchmark listing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "bench/child_process.h"
#include "bench/figures.h"

namespace {

// Names each benchmark on stderr as it finishes, so a long run shows progress;
// the figures themselves go to the table.
class ProgressReporter final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::cerr << "  " << run.benchmark_name();
      if (run.error_occurred) std::cerr << ": failed: " << run.error_message;
      std::cerr << "\n";
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string_view(argv[1]) == bench::ChildProcess::kPeakFlag) return bench::RunMeasuringPeak(argv + 2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ProgressReporter progress;
  benchmark::RunSpecifiedBenchmarks(&progress);
  benchmark::Shutdown();
  bench::PrintTable(std::cout);
  if (const char* rows = std::getenv("MOONBAY_BENCH_ROWS"); rows != nullptr && *rows != '\0') bench::WriteRows(rows);
  return 0;
}
