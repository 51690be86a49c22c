// Entering views with drawing on: the e2e playthrough, which shows every view
// of the stage through its arrows, zoom spots and puzzles, played frame by
// frame with the SDL renderer drawing each frame (see DrawnPlaythrough). Its
// frame times, the frames that had to leave a picture out because it was
// still decoding, and the process's peak resident size over the run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/drawn_playthrough.h"
#include "bench/figures.h"
#include "bench/guarded.h"
#include "bench/resident_memory.h"
#include "bench/samples.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameGoal = 16'667;
constexpr double kMaxGoal = 33'000;
constexpr std::size_t kMemoryGoal = 200'000'000;

void BM_ViewTour(benchmark::State& state) {
  bench::Guarded(state, "view_tour", [&] {
    const fs::path content = fs::path(MOONBAY_SOURCE_DIR) / "content";
    const fs::path script = fs::path(MOONBAY_SOURCE_DIR) / "tests/e2e/playthrough.script";
    for (auto _ : state) {
      bench::ScratchFolder saves("tour-saves");
      const bool peakReset = bench::ResetPeakResident();
      const std::size_t residentBefore = bench::ResidentBytes();
      bench::DrawnPlaythrough tour(content, saves.Path(), std::getenv("TOUR_PACE") ? std::stof(std::getenv("TOUR_PACE")) : 0.0f, std::getenv("TOUR_WALL") ? std::stod(std::getenv("TOUR_WALL")) : 0.0);
      fprintf(stderr, "RSS after construct %.1f\n", bench::ResidentBytes()/1e6);
      tour.Play(script);
      { struct mallinfo2 mi = mallinfo2(); fprintf(stderr, "RSS end %.1f arena %.1f hblkhd %.1f uordblks %.1f fordblks %.1f keepcost %.1f\n", bench::ResidentBytes()/1e6, mi.arena/1e6, mi.hblkhd/1e6, mi.uordblks/1e6, mi.fordblks/1e6, mi.keepcost/1e6); }
      const std::size_t peak = bench::PeakResidentBytes();

      bench::Samples frames, core, draw, loading;
      int pendingFrames = 0;
      for (const auto& f : tour.Frames()) {
        if (f.loading) {
          loading.Add(f.coreMicros + f.drawMicros);
          continue;
        }
        frames.Add(f.coreMicros + f.drawMicros);
        core.Add(f.coreMicros);
        draw.Add(f.drawMicros);
        pendingFrames += f.pending > 0;
      }
      if (static_cast<int>(tour.ViewsShown().size()) != tour.ViewCount())
        throw std::runtime_error("the tour showed " + std::to_string(tour.ViewsShown().size()) + " of the " +
                                 std::to_string(tour.ViewCount()) + " views");
      state.SetIterationTime(1);
      state.counters["p99_ms"] = frames.Percentile(0.99) / 1000;
      state.counters["max_ms"] = frames.Max() / 1000;
      state.counters["pending_frames"] = pendingFrames;
      state.counters["peak_rss_mb"] = peak / 1e6;

      const bool met = frames.Max() <= kMaxGoal && frames.Percentile(0.99) <= kFrameGoal;
      bench::Record("view_tour",
                    "max " + bench::Millis(frames.Max()) + ", p99 " + bench::Millis(frames.Percentile(0.99)) +
                        " (median " + bench::Millis(frames.Median()) + ")",
                    std::to_string(frames.Count()) + " frames of the e2e playthrough showing all " +
                        std::to_string(tour.ViewCount()) + " views at 720×1280 (software renderer); over 16.7 ms: " +
                        std::to_string(frames.CountAbove(kFrameGoal)) + "; core p99 " +
                        bench::Millis(core.Percentile(0.99)) + ", drawing p99 " + bench::Millis(draw.Percentile(0.99)) +
                        " (max " + bench::Millis(draw.Max()) + "); besides them " + std::to_string(loading.Count()) +
                        " loading steps (a new scene's first frame, drawn complete): slowest " +
                        bench::Millis(loading.Max()),
                    met ? bench::Verdict::Met : bench::Verdict::Missed);
      bench::Record("svg_off_frame", std::to_string(pendingFrames) + " frames waited on a decode",
                    "of the " + std::to_string(frames.Count()) + " tour frames",
                    pendingFrames == 0 ? bench::Verdict::Met : bench::Verdict::Missed);
      bench::Record("memory_tour", "peak " + bench::Megabytes(peak),
                    "resident before the tour " + bench::Megabytes(residentBefore) +
                        (peakReset ? "" : " (the peak counts from the start of the benchmark program)") +
                        "; texture cache peak " + bench::Megabytes(tour.TexturePeakBytes()) + " of a " +
                        bench::Megabytes(tour.TextureBudget()) + " budget",
                    peak <= kMemoryGoal ? bench::Verdict::Met : bench::Verdict::Missed);
    }
  });
}
BENCHMARK(BM_ViewTour)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
