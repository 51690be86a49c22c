// Cold start: the real program, from the moment it is spawned. Headless, to
// the answer that shows the title screen accepting taps; with the SDL window
// on the offscreen video driver, to its first drawn frame. The file cache is
// warm; the process is new every time.
#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <poll.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/figures.h"
#include "bench/game_fixture.h"
#include "bench/guarded.h"
#include "bench/samples.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::vector<std::string> Headless(const fs::path& content, const fs::path& saves, const fs::path& script, int scene) {
  return {MOONBAY_BINARY, "--headless",     "--content", content.string(),       "--save-dir",
          saves.string(), "--script",       script.string(), "--scene",       std::to_string(scene)};
}

// Microseconds from spawning the program to its `answer`-th line (counted
// from 1), which is returned in `line`; the program is then left to finish
// its script and must exit with 0.
double TimeToAnswer(const std::vector<std::string>& args, const fs::path& errorLog, int answer, std::string& line) {
  std::unique_ptr<bench::ChildProcess> child;
  bool answered = true;
  const double micros = bench::TimeMicros([&] {
    child = std::make_unique<bench::ChildProcess>(args, errorLog);
    for (int i = 0; i < answer && answered; ++i) answered = child->ReadLine(line);
  });
  if (child->Wait().status != 0 || !answered)
    throw std::runtime_error("the program failed to start: " + child->ErrorLine());
  return micros;
}

bool TitleAcceptsTaps(const std::string& stateAnswer) {
  const Json state = Json::parse(stateAnswer, nullptr, false);
  if (state.is_discarded() || state.value("screen", Json()) != "title") return false;
  for (const auto& t : state.value("tappable", Json::array()))
    if (t.value("path", "") == "/Title/Start") return true;
  return false;
}

// The title screen is in the stage's scene (the game scene): started there
// at once, and the way a player comes to it, through the loading scene and a
// tap on the stage in the stage-select scene. The loading scene alone is the
// program's start scene, which the table showed before.
void BM_ColdStartHeadless(benchmark::State& state) {
  bench::Guarded(state, "cold_headless", [&] {
    bench::ScratchFolder folder("cold-start");
    const bench::GameContent game = bench::FindGameContent();
    if (!game.isStage) throw std::runtime_error("content/ has no game scene with a title screen");
    const fs::path direct = folder.Path() / "direct.script";
    std::ofstream(direct) << "state\nquit\n";
    // Each fade of 0.5 s and the background load take game time, which the
    // headless frames run through as fast as they go. The title's fader
    // catches taps until its fade-in has ended.
    const fs::path fadedIn = folder.Path() / "faded-in.script";
    std::ofstream(fadedIn) << "wait 0.6\nstate\nquit\n";
    const fs::path throughSelect = folder.Path() / "select.script";
    std::ofstream(throughSelect) << "wait 1.1\ntap /Stage1\nwait 1.1\nstate\nquit\n";
    const fs::path errorLog = folder.Path() / "stderr.txt";
    const fs::path returning = folder.Path() / "returning";
    std::string answer;
    auto title = [&](const fs::path& saves) {
      const double micros = TimeToAnswer(Headless(game.dir, saves, fadedIn, game.gameScene), errorLog, 2, answer);
      if (!TitleAcceptsTaps(answer)) throw std::runtime_error("no title screen accepting taps: " + answer);
      return micros;
    };

    // The first start creates the save; every later one is a returning player.
    title(returning);
    bench::Samples returningRuns, firstRun, viaSelect, loadingScene;
    int run = 0;
    for (auto _ : state) {
      const double micros = title(returning);
      returningRuns.Add(micros);
      state.SetIterationTime(micros / 1e6);
      if (run++ % 4 != 0) continue;
      firstRun.Add(title(folder.Path() / ("fresh" + std::to_string(run))));
      viaSelect.Add(TimeToAnswer(Headless(game.dir, returning, throughSelect, 0), errorLog, 4, answer));
      if (!TitleAcceptsTaps(answer)) throw std::runtime_error("the stage select did not lead to the title: " + answer);
      loadingScene.Add(TimeToAnswer(Headless(game.dir, returning, direct, 0), errorLog, 1, answer));
    }

    state.counters["median_ms"] = returningRuns.Median() / 1000.0;
    state.counters["first_run_median_ms"] = firstRun.Median() / 1000.0;
    bench::Record("cold_headless",
                  "median " + bench::Millis(returningRuns.Median()) + " (max " + bench::Millis(returningRuns.Max()) +
                      ")",
                  "--scene " + std::to_string(game.gameScene) + ", returning player, " +
                      std::to_string(returningRuns.Count()) + " starts, to a `state` answer with /Title/Start "
                      "tappable (after its 0.5 s fade-in in game time); first run (new save) " + bench::Millis(firstRun.Median()) +
                      "; from the start scene through loading and stage select (a tap on the stage, 2.2 s of fades "
                      "in game time) " + bench::Millis(viaSelect.Median()) + "; the loading scene alone " +
                      bench::Millis(loadingScene.Median()),
                  returningRuns.Median() <= 100'000 ? bench::Verdict::Met : bench::Verdict::Missed);
  });
}
BENCHMARK(BM_ColdStartHeadless)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// The desktop program with SDL's offscreen video driver, from spawning it to
// its first presented frame. SDL writes each presented frame of a window's
// framebuffer to a file when SDL_VIDEO_OFFSCREEN_SAVE_FRAMES is set: the
// first file appearing in its working folder marks the first frame. That
// needs the software renderer on the window's own framebuffer (the default
// pick, OpenGL on llvmpipe, presents elsewhere). The window is as large as
// the offscreen display allows (it reports 1024×768).
class FirstFrame {
 public:
  explicit FirstFrame(const fs::path& folder) : folder(folder) {
    fs::create_directories(folder);
    watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0)
      throw std::runtime_error("cannot watch " + folder.string());
  }
  ~FirstFrame() { close(watch); }

  // Microseconds to the first frame of a new process started with `args`.
  double Time(const std::vector<std::string>& args, const fs::path& errorLog) {
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    // The frames the last run saved before it ended are no first frame.
    char events[4096];
    while (read(watch, events, sizeof events) > 0) {
    }
    std::unique_ptr<bench::ChildProcess> child;
    bool drawn = false;
    const double micros = bench::TimeMicros([&] {
      child = std::make_unique<bench::ChildProcess>(
          args, errorLog,
          std::vector<std::string>{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                   "SDL_FRAMEBUFFER_ACCELERATION=0", "SDL_VIDEO_OFFSCREEN_SAVE_FRAMES=1"},
          folder);
      pollfd p{watch, POLLIN, 0};
      int ready = 0;
      while ((ready = poll(&p, 1, 10'000)) < 0 && errno == EINTR) {
      }
      drawn = ready == 1;
    });
    child->Terminate();
    const int status = child->Wait().status;
    if (!drawn) throw std::runtime_error("no frame within 10 s: " + child->ErrorLine());
    if (status != 0) throw std::runtime_error("the program did not end cleanly: " + child->ErrorLine());
    return micros;
  }

 private:
  fs::path folder;
  int watch = -1;
};

std::string WindowLine(const fs::path& errorLog) {
  std::ifstream log(errorLog);
  std::string line;
  while (std::getline(log, line))
    if (line.find("window ") != std::string::npos) return line.substr(line.find("window "));
  return "window size not logged";
}

void BM_ColdStartSdl(benchmark::State& state) {
  bench::Guarded(state, "cold_sdl", [&] {
    bench::ScratchFolder folder("cold-sdl");
    const bench::GameContent game = bench::FindGameContent();
    FirstFrame firstFrame(folder.Path() / "frames");
    const fs::path errorLog = folder.Path() / "stderr.txt";
    auto args = [&](int scene) {
      return std::vector<std::string>{MOONBAY_BINARY, "--content", game.dir.string(), "--save-dir",
                                      (folder.Path() / "saves").string(), "--scene", std::to_string(scene)};
    };
    firstFrame.Time(args(0), errorLog);
    bench::Samples startScene, titleScene;
    for (auto _ : state) {
      const double micros = firstFrame.Time(args(0), errorLog);
      startScene.Add(micros);
      titleScene.Add(firstFrame.Time(args(game.gameScene), errorLog));
      state.SetIterationTime(micros / 1e6);
    }
    state.counters["median_ms"] = startScene.Median() / 1000.0;
    state.counters["title_median_ms"] = titleScene.Median() / 1000.0;
    bench::Record("cold_sdl",
                  "median " + bench::Millis(startScene.Median()) + " (max " + bench::Millis(startScene.Max()) + ")",
                  "from the start scene (loading), " + std::to_string(startScene.Count()) +
                      " starts; the game scene with its title screen (--scene " + std::to_string(game.gameScene) +
                      ", every picture of the title rasterised for its first frame): median " +
                      bench::Millis(titleScene.Median()) + " (max " + bench::Millis(titleScene.Max()) +
                      "); software renderer, " + WindowLine(errorLog),
                  startScene.Median() <= 500'000 ? bench::Verdict::Met : bench::Verdict::Missed);
  });
}
BENCHMARK(BM_ColdStartSdl)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
