// Entering views with drawing on: the e2e playthrough, which shows every view
// of the stage through its arrows, zoom spots and puzzles, played frame by
// frame at 60 Hz with the SDL renderer drawing each frame (see
// DrawnPlaythrough), with taps at a brisk player's pace. Its frame times, the
// frames that had to leave out a picture because it was still decoding, and
// the process's peak resident size over the run. Beside them, in the same run,
// what rasterising one full-screen SVG costs: the work no frame waits for.
#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "bench/drawn_playthrough.h"
#include "bench/figures.h"
#include "bench/guarded.h"
#include "bench/resident_memory.h"
#include "bench/save_probe.h"
#include "bench/samples.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameGoal = 16'667;
constexpr double kMaxGoal = 33'000;
constexpr std::size_t kMemoryGoal = 200'000'000;
constexpr float kTapInterval = 0.2f;
constexpr double kDisplayFrame = 1.0 / 60;
constexpr const char* kFullScreenSvg = "art/ui/title_bg.svg";

// Milliseconds to rasterise a full-screen SVG at the canvas size here, as a
// decode thread does it (median of a few).
bench::Samples RasteriseFullScreen(const fs::path& content) {
  bench::Samples times;
  for (int i = 0; i < 5; ++i) {
    SDL_Surface* surface = nullptr;
    times.Add(bench::TimeMicros([&] {
      SDL_RWops* rw = SDL_RWFromFile((content / kFullScreenSvg).c_str(), "rb");
      surface = rw ? IMG_LoadSizedSVG_RW(rw, 720, 1280) : nullptr;
      if (rw) SDL_RWclose(rw);
    }));
    if (!surface) throw std::runtime_error(std::string("cannot rasterise ") + kFullScreenSvg);
    SDL_FreeSurface(surface);
  }
  return times;
}

void BM_ViewTour(benchmark::State& state) {
  bench::Guarded(state, {"view_tour", "svg_off_frame", "memory_tour"}, [&] {
    const fs::path content = fs::path(MOONBAY_SOURCE_DIR) / "content";
    const fs::path script = fs::path(MOONBAY_SOURCE_DIR) / "tests/e2e/playthrough.script";
    for (auto _ : state) {
      bench::ScratchFolder saves("tour-saves");
      const bool peakReset = bench::ResetPeakResident();
      const std::size_t residentBefore = bench::ResidentBytes();
      bench::DrawnPlaythrough tour(content, saves.Path(), kTapInterval, kDisplayFrame);
      tour.Play(script);
      const std::size_t peak = bench::PeakResidentBytes();
      if (static_cast<int>(tour.ViewsShown().size()) != tour.ViewCount())
        throw std::runtime_error("the tour showed " + std::to_string(tour.ViewsShown().size()) + " of the " +
                                 std::to_string(tour.ViewCount()) + " views");

      bench::Samples frames, core, draw, loading, unsynced;
      int pendingFrames = 0, overMax = 0, overMaxOnDisk = 0;
      double slowestSync = 0;
      for (const auto& f : tour.Frames()) {
        const double total = f.coreMicros + f.drawMicros;
        if (f.loading) {
          loading.Add(total);
          continue;
        }
        frames.Add(total);
        core.Add(f.coreMicros);
        draw.Add(f.drawMicros);
        unsynced.Add(total - f.syncMicros);
        pendingFrames += f.pending > 0;
        if (total > kMaxGoal) {
          ++overMax;
          // Over the goal because a save waited for the disk, not because of
          // the game's own work.
          if (total - f.syncMicros <= kMaxGoal) ++overMaxOnDisk;
        }
        slowestSync = std::max(slowestSync, f.syncMicros);
      }
      const bench::Samples raster = RasteriseFullScreen(content);
      state.SetIterationTime(frames.Count() * kDisplayFrame);
      state.counters["p99_ms"] = frames.Percentile(0.99) / 1000;
      state.counters["max_ms"] = frames.Max() / 1000;
      state.counters["pending_frames"] = pendingFrames;
      state.counters["peak_rss_mb"] = peak / 1e6;

      const std::string loadingSteps = std::to_string(loading.Count()) +
                                       " loading steps (the first frame of a new scene, drawn complete: it waits for "
                                       "its pictures) took up to " + bench::Millis(loading.Max());
      const bool met = frames.Max() <= kMaxGoal && frames.Percentile(0.99) <= kFrameGoal;
      bench::Record("view_tour",
                    "max " + bench::Millis(frames.Max()) + ", p99 " + bench::Millis(frames.Percentile(0.99)) +
                        " (median " + bench::Millis(frames.Median()) + ")",
                    std::to_string(frames.Count()) + " frames at 60 Hz, taps at least " + bench::Millis(kTapInterval * 1e6) + " apart, all " +
                        std::to_string(tour.ViewCount()) + " views at 720×1280 (software renderer); over 16.7 ms: " +
                        std::to_string(frames.CountAbove(kFrameGoal)) + ", over 33 ms: " + std::to_string(overMax) +
                        (overMax > 0 ? " (" + std::to_string(overMaxOnDisk) +
                                           " of them only by a save's fdatasync; without the fdatasync time the "
                                           "slowest frame took " + bench::Millis(unsynced.Max()) + ")"
                                     : std::string()) +
                        "; the longest fdatasync in a frame " + bench::Millis(slowestSync) + "; core p99 " +
                        bench::Millis(core.Percentile(0.99)) +
                        ", drawing p99 " + bench::Millis(draw.Percentile(0.99)) + " (max " +
                        bench::Millis(draw.Max()) + "); besides them " + loadingSteps,
                    met ? bench::Verdict::Met : bench::Verdict::Missed);
      bench::Record("svg_off_frame",
                    std::to_string(pendingFrames) + " of " + std::to_string(frames.Count()) +
                        " tour frames drew without a picture they needed",
                    std::string("rasterising ") + kFullScreenSvg + " at 720×1280 takes " +
                        bench::Millis(raster.Median()) + " here (median of " + std::to_string(raster.Count()) +
                        "), always on a decode thread; the slowest drawn frame took " + bench::Millis(draw.Max()) +
                        "; only the first frame of a new scene waits for its pictures (" +
                        std::to_string(loading.Count()) + " loading steps, up to " + bench::Millis(loading.Max()) +
                        ")",
                    pendingFrames == 0 ? bench::Verdict::Met : bench::Verdict::Missed);
      bench::Record("memory_tour", "peak " + bench::Megabytes(peak),
                    "the benchmark process over the tour; resident before it " + bench::Megabytes(residentBefore) +
                        (peakReset ? "" : " (the peak counts from the start of the benchmark program)") +
                        "; texture cache peak " + bench::Megabytes(tour.TexturePeakBytes()) + " of its " +
                        bench::Megabytes(tour.TextureBudget()) + " budget",
                    peak <= kMemoryGoal ? bench::Verdict::Met : bench::Verdict::Missed);
    }
  });
}
BENCHMARK(BM_ViewTour)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

struct TourTimes {
  bench::Samples core, frames;
  double wallSeconds = 0;  // from the first frame to the last save on the disk
};

TourTimes TimedTour(std::chrono::milliseconds syncDelay) {
  const fs::path content = fs::path(MOONBAY_SOURCE_DIR) / "content";
  const fs::path script = fs::path(MOONBAY_SOURCE_DIR) / "tests/e2e/playthrough.script";
  TourTimes times;
  bench::SetSyncDelay(syncDelay);
  bench::ScratchFolder saves("slow-disk-tour");
  const auto start = std::chrono::steady_clock::now();
  {
    bench::DrawnPlaythrough tour(content, saves.Path(), kTapInterval, kDisplayFrame);
    tour.Play(script);
    for (const auto& f : tour.Frames()) {
      if (f.loading) continue;
      times.core.Add(f.coreMicros);
      times.frames.Add(f.coreMicros + f.drawMicros);
    }
  }  // the store waits for its last commit here
  times.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  bench::SetSyncDelay(std::chrono::milliseconds(0));
  return times;
}

// The same tour with every fdatasync held 100 ms, a stalling flash disk, and
// without, in the same run: the frames hand their saves to the writer thread
// and never wait for the disk.
void BM_ViewTourSlowDisk(benchmark::State& state) {
  bench::Guarded(state, {"slow_disk_tour"}, [&] {
    for (auto _ : state) {
      const TourTimes plain = TimedTour(std::chrono::milliseconds(0));
      const TourTimes slow = TimedTour(std::chrono::milliseconds(100));
      state.SetIterationTime(slow.wallSeconds);
      state.counters["core_max_ms"] = slow.core.Max() / 1000;
      state.counters["wall_ratio"] = slow.wallSeconds / plain.wallSeconds;
      // The tour is paced at 60 Hz; a few milliseconds of timer jitter are not a longer tour.
      const bool met = slow.core.Max() <= kFrameGoal && slow.wallSeconds <= plain.wallSeconds * 1.02;
      bench::Record("slow_disk_tour",
                    "core max " + bench::Millis(slow.core.Max()) + ", tour " + bench::Millis(slow.wallSeconds * 1e6) +
                        " = " + bench::Times(slow.wallSeconds / plain.wallSeconds) + " the plain tour",
                    "100 ms in every fdatasync: " + std::to_string(slow.core.Count()) +
                        " frames, Runtime::Step over 16.7 ms: " + std::to_string(slow.core.CountAbove(kFrameGoal)) +
                        ", with drawing max " + bench::Millis(slow.frames.Max()) + " p99 " +
                        bench::Millis(slow.frames.Percentile(0.99)) + "; without the delay: core max " +
                        bench::Millis(plain.core.Max()) + ", with drawing max " + bench::Millis(plain.frames.Max()) +
                        " p99 " + bench::Millis(plain.frames.Percentile(0.99)) + ", tour " +
                        bench::Millis(plain.wallSeconds * 1e6),
                    met ? bench::Verdict::Met : bench::Verdict::Missed);
    }
  });
}
BENCHMARK(BM_ViewTourSlowDisk)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
