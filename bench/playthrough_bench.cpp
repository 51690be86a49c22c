// The e2e playthrough headless (tests/e2e/playthrough.script: the whole stage
// from an empty save, with one restart): the real program's wall time and
// peak resident size, spawned afresh each run; and, run once more inside this
// process through the same entry point (app::RunHeadless), its durable writes
// counted and timed (see SaveProbe).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/app.h"
#include "bench/child_process.h"
#include "bench/figures.h"
#include "bench/guarded.h"
#include "bench/resident_memory.h"
#include "bench/samples.h"
#include "bench/save_probe.h"

namespace {

namespace fs = std::filesystem;

// In decimal bytes, matching the peak_rss_mb counter, which divides by 1e6: the limit reads as 40
// MB there.
constexpr std::size_t kMemoryGoal = 40'000'000;

void BM_PlaythroughHeadless(benchmark::State& state) {
  // Both rows depend on the same runs, so whatever throws in here marks both as failed, even when
  // the spawned runs had succeeded and only the one in-process went wrong.
  bench::Guarded(state, {"playthrough", "memory_headless"}, [&] {
    const fs::path content = fs::path(MOONBAY_SOURCE_DIR) / "content";
    const fs::path script = fs::path(MOONBAY_SOURCE_DIR) / "tests/e2e/playthrough.script";
    bench::ScratchFolder folder("playthrough");
    const fs::path errorLog = folder.Path() / "stderr.txt";
    bench::Samples wall;
    std::size_t peak = 0;
    int run = 0;
    for (auto _ : state) {
      // A save folder for each run, saves0, saves1 and so on, because a run that found its
      // predecessor's progress would not play the stage from the start.
      const fs::path saves = folder.Path() / ("saves" + std::to_string(run++));
      bench::ChildProcess child({MOONBAY_BINARY, "--headless", "--content", content.string(), "--save-dir",
                                 saves.string(), "--script", script.string()},
                                errorLog, {}, {}, true);
      const bench::ChildProcess::Exit exit = child.Wait();
      if (exit.status != 0) throw std::runtime_error("the playthrough failed: " + child.ErrorLine());
      const double micros = exit.micros;
      wall.Add(micros);
      // The largest peak of all runs is kept, not the median, since the memory goal is a ceiling.
      peak = std::max(peak, exit.peakBytes);
      state.SetIterationTime(micros / 1e6);
    }

    // The same content and script as the spawned runs, with a save folder of its own. This run
    // comes after the loop, so it adds nothing to the wall samples or to the library's time.
    app::Options options;
    options.headless = true;
    options.script = script.string();
    options.settings.contentDir = content;
    options.settings.saveDir = folder.Path() / "probed";
    std::ifstream scriptFile(script);
    std::ostringstream answers;
    // The probe has to exist before the run starts and stay alive until its figures are read
    // below.
    bench::SaveProbe probe;
    int status = 0;
    const double probedMicros = bench::TimeMicros([&] { status = app::RunHeadless(options, scriptFile, answers); });
    const std::string answered = answers.str();
    // The exit status alone isn't enough here: the answers are searched too, so one refused
    // command fails the benchmark even if the run ended with 0.
    if (status != 0 || answered.find("\"ok\":false") != std::string::npos)
      throw std::runtime_error("the playthrough failed inside the benchmark");
    // Counts lines of answers, which the table shows as the number of commands.
    const auto commands = std::count(answered.begin(), answered.end(), '\n');

    state.counters["wall_median_ms"] = wall.Median() / 1000;
    state.counters["durable_writes"] = static_cast<double>(probe.writes.Count());
    state.counters["peak_rss_mb"] = peak / 1e6;
    // This row has no goal to meet, so it is only reported. Its wall time comes from the spawned
    // runs, its write figures from the probed one.
    bench::Record("playthrough",
                  "median " + bench::Millis(wall.Median()) + " wall; " + std::to_string(probe.writes.Count()) +
                      " durable writes, median " + bench::Micros(probe.writes.Median()) + " each",
                  std::to_string(wall.Count()) + " runs of the real program (max " + bench::Millis(wall.Max()) +
                      "), " + std::to_string(commands) + " commands; counted in one more run in-process (" +
                      bench::Millis(probedMicros) + "): writes p99 " + bench::Micros(probe.writes.Percentile(0.99)) +
                      ", max " + bench::Micros(probe.writes.Max()) + ", together " + bench::Millis(probe.writes.Sum()) +
                      "; " + std::to_string(probe.syncs.Count()) +
                      " fdatasync calls in all (the writes' own, and the idle frames' checkpoints)",
                  bench::Verdict::SideBySide);
    bench::Record("memory_headless", "peak " + bench::Megabytes(peak),
                  "the real program, largest of " + std::to_string(wall.Count()) + " runs (its getrusage maxrss)",
                  peak <= kMemoryGoal ? bench::Verdict::Met : bench::Verdict::Missed);
  });
}
// Eight spawned runs, timed by what the child's exit reported.
BENCHMARK(BM_PlaythroughHeadless)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
