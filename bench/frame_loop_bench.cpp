// The window's frame loop, which presents a frame only when its picture
// changed: the CPU the game takes on a still screen and the frames it
// presents there, against the loop that presents every frame (--always-draw)
// in the same run; and the frames it presents while something moves.
//
// The game is the desktop game itself (DesktopGame: the loop, the renderer,
// the decode threads and the save store the program runs) on SDL's offscreen
// video driver with the software renderer. It runs in this process, because
// the offscreen driver takes no input from outside and the screens need taps
// to reach: the benchmark pushes the taps as SDL mouse events and turns the
// loop exactly as the program's Run does (Iterate, then WaitForWork). Nothing
// else runs in the process meanwhile, so its CPU time is the game's.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/app.h"
#include "backends/sdl/desktop_game.h"
#include "bench/figures.h"
#include "bench/game_fixture.h"
#include "bench/guarded.h"
#include "engine/ui/ui.h"
#include "game/navigation/game_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr double kStillSeconds = 10;
constexpr double kAlwaysSeconds = 5;
constexpr double kCpuGoal = 0.02;
constexpr double kMovingGoal = 55;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The CPU time an X server took so far, from /proc (user and system).
double ServerCpuSeconds(pid_t server) {
  std::ifstream file("/proc/" + std::to_string(server) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (stat.empty()) throw std::runtime_error("no X server with process id " + std::to_string(server));
  // The fields after the command's name, which may hold spaces: state is the
  // third field, user and system time the 14th and 15th.
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Span {
  double wall = 0, cpu = 0;
  double serverCpu = 0;  // of the X server, where the window is on one
  std::uint64_t presented = 0, steps = 0;
  double CpuShare() const { return wall > 0 ? cpu / wall : 0; }
  double ServerShare() const { return wall > 0 ? serverCpu / wall : 0; }
  double Fps() const { return wall > 0 ? presented / wall : 0; }
};

// One desktop game on the offscreen driver, turned as the program turns it.
class Loop {
 public:
  Loop(const bench::GameContent& content, const fs::path& saves, bool alwaysDraw, std::optional<pid_t> server)
      : alwaysDraw(alwaysDraw), server(server) {
    sdl::DesktopSettings settings;
    settings.contentDir = content.dir;
    settings.saveDir = saves;
    settings.alwaysDraw = alwaysDraw;
    game = std::make_unique<sdl::DesktopGame>(app::Types(), settings);
    if (const engine::ErrorOr<void> started = game->Start(); started.IsError())
        throw std::runtime_error("the game did not start: " + started.ErrorText());
  }

  // Turns the loop for `seconds`; `each` sees every turn: whether it
  // presented a frame, and when.
  Span Run(double seconds, const std::function<void(bool presented, double now)>& each = {}) {
    Span span;
    // In an X window a still screen sleeps until input: the end of the span
    // is an event.
    std::thread alarm([seconds] {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      SDL_Event e{};
      e.type = SDL_USEREVENT;
      SDL_PushEvent(&e);
    });
    struct Join {
      std::thread& t;
      ~Join() { t.join(); }
    } join{alarm};
    const double start = sdl::DesktopGame::Now();
    const double cpu = CpuSeconds();
    const double serverCpu = server ? ServerCpuSeconds(*server) : 0;
    const auto presented = game->PresentedFrames();
    const auto steps = game->GetRuntime().Time().frameCount;
    for (double now = start; now < start + seconds; now = sdl::DesktopGame::Now()) {
      const auto before = game->PresentedFrames();
      if (!game->Iterate(now)) throw std::runtime_error("the game ended");
      if (each) each(game->PresentedFrames() != before, now);
      game->WaitForWork();
    }
    span.wall = sdl::DesktopGame::Now() - start;
    span.cpu = CpuSeconds() - cpu;
    if (server) span.serverCpu = ServerCpuSeconds(*server) - serverCpu;
    span.presented = game->PresentedFrames() - presented;
    span.steps = game->GetRuntime().Time().frameCount - steps;
    return span;
  }
  // Runs until a whole second goes by in which nothing moved and, unless it
  // draws every frame anyway, nothing was presented (at most 30 s): the
  // picture has settled.
  void Settle() {
    for (int i = 0; i < 30; ++i) {
      bool moved = false;
      const Span second = Run(1.0, [&](bool, double) { moved = moved || game->GetRuntime().NextStepIn() == 0.0; });
      if (!moved && (alwaysDraw || second.presented == 0)) return;
    }
    throw std::runtime_error("the screen did not settle within 30 s");
  }
  void Tap(const std::string& path) {
    const engine::GameObject* object = game->GetRuntime().FindPath(path);
    if (!object || !object->ActiveInHierarchy()) throw std::runtime_error("nothing to tap at " + path);
    const engine::Vec3 centre = object->transform().Position();
    const engine::Vec2 at = game->Renderer().Box().ToOutput({centre.x, centre.y});
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(game->Window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(at.x);
      e.button.y = static_cast<int>(at.y);
      SDL_PushEvent(&e);
    }
  }
  float FaderAlpha() const {
    const engine::GameObject* fader = game->GetRuntime().FindPath("/Fader");
    const auto* group = fader ? fader->GetComponent<engine::CanvasGroup>() : nullptr;
    return group ? group->alpha : 0;
  }
  std::unique_ptr<sdl::DesktopGame> game;
  bool alwaysDraw;
  std::optional<pid_t> server;
};

// The frames presented while something moves, run by run: a run lasts from
// its first turn to one display frame after its last.
class Motion {
 public:
  struct Run {
    int presents = 0;
    double seconds = 0;
    double Fps() const { return seconds > 0 ? presents / seconds : 0; }
  };
  void Turn(bool moving, bool presented, double now) {
    if (moving && !inRun) {
      runs.push_back({});
      runStart = now;
    }
    inRun = moving;
    if (!moving) return;
    runs.back().presents += presented;
    runs.back().seconds = now - runStart + kDisplayFrame;
  }
  const std::vector<Run>& Runs() const { return runs; }
  Run Total() const {
    Run total;
    for (const Run& r : runs) {
      total.presents += r.presents;
      total.seconds += r.seconds;
    }
    return total;
  }

 private:
  static constexpr double kDisplayFrame = 1.0 / 60;
  std::vector<Run> runs;
  bool inRun = false;
  double runStart = 0;
};

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, share < 0.1 ? "%.2f %%" : "%.1f %%", share * 100);
  return text;
}

std::string Millis(double seconds) { return bench::Millis(seconds * 1e6); }

std::string OneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// The four still screens, reached as a player reaches them: the start scene
// through loading to the stage select, a tap on the stage to the title, Start
// to the game screen's first view (whose opening animation plays first), the
// hint button to the hint dialog. `measure` is called on each once it has
// settled.
void Tour(Loop& loop, const std::function<void(const std::string& screen)>& measure, Motion* fade, Motion* anime) {
  auto fading = [&] {
    const float alpha = loop.FaderAlpha();
    return alpha > 0 && alpha < 1;
  };
  auto animating = [] { return GameManager::Exists() && GameManager::Instance()->IsLocked(); };
  struct Leg {
    std::string tap;  // none for the first: the start scene loads
    double seconds;   // what it starts takes about this long
    Motion* motion;
    std::function<bool()> moving;
    std::string screen;
  };
  // The stage select's own fade-in runs before the first frame can be timed.
  const Leg legs[] = {{"", 3, nullptr, fading, "stage select"},
                      {"/Stage1", 3, fade, fading, "title"},
                      {"/Title/Start", 8, anime, animating, "a view"},
                      {"/Game/UI/Hint", 2, nullptr, fading, "an open hint dialog"}};
  for (const Leg& leg : legs) {
    if (!leg.tap.empty()) loop.Tap(leg.tap);
    loop.Run(leg.seconds, [&](bool presented, double now) {
      if (leg.motion) leg.motion->Turn(leg.moving(), presented, now);
    });
    loop.Settle();
    measure(leg.screen);
  }
}

struct StillRow {
  std::string screen;
  Span changed, always;
};

// Both loops through the tour on the video driver the environment names:
// drawing what changed (each settled screen measured kStillSeconds), then
// always drawing (kAlwaysSeconds), each in a game of its own.
std::vector<StillRow> StillScreens(const bench::GameContent& content, const fs::path& folder,
                                   std::optional<pid_t> server, Motion* fade = nullptr, Motion* anime = nullptr,
                                   Motion* alwaysFade = nullptr, Motion* alwaysAnime = nullptr) {
  std::vector<StillRow> rows;
  {
    Loop loop(content, folder / "changed", false, server);
    Tour(loop, [&](const std::string& screen) { rows.push_back({screen, loop.Run(kStillSeconds), {}}); }, fade,
         anime);
  }
  {
    Loop loop(content, folder / "always", true, server);
    std::size_t i = 0;
    Tour(loop, [&](const std::string&) { rows.at(i++).always = loop.Run(kAlwaysSeconds); }, alwaysFade,
         alwaysAnime);
  }
  return rows;
}

void RecordStill(const std::string& key, const std::vector<StillRow>& rows, const std::string& where,
                 bool withServer) {
  std::string measured, sides;
  bool met = true;
  auto cpu = [&](const Span& span) {
    return Percent(span.CpuShare()) + (withServer ? " (X server " + Percent(span.ServerShare()) + ")" : "");
  };
  for (const StillRow& row : rows) {
    met = met && row.changed.CpuShare() + row.changed.ServerShare() <= kCpuGoal && row.changed.presented == 0;
    measured += (measured.empty() ? "" : "; ") + row.screen + " " + cpu(row.changed) + ", " +
                OneDecimal(row.changed.Fps()) + " frames/s";
    sides += (sides.empty() ? "" : "; ") + row.screen + " " + cpu(row.always) + " at " +
             OneDecimal(row.always.Fps()) + " frames/s (" + std::to_string(row.changed.steps) + " steps in " +
             OneDecimal(row.changed.wall) + " s without)";
  }
  bench::Record(key, measured,
                "always drawing, the same screens in the same run, " + OneDecimal(kAlwaysSeconds) + " s each: " +
                    sides + "; drawing what changed " + OneDecimal(kStillSeconds) +
                    " s each once settled; software renderer, " + where + ", window 388x691",
                met ? bench::Verdict::Met : bench::Verdict::Missed);
}

void BM_FrameLoop(benchmark::State& state) {
  bench::Guarded(state, {"still_screen", "moving_screen", "still_screen_x11"}, [&] {
    const bench::GameContent content = bench::FindGameContent();
    if (!content.isStage) throw std::runtime_error("content/ has no stage to tour");
    const char* xDisplay = std::getenv("MOONBAY_BENCH_XVFB_DISPLAY");
    const char* xServer = std::getenv("MOONBAY_BENCH_XVFB_PID");
    const std::string display = xDisplay ? xDisplay : "";
    const char* displayBefore = std::getenv("DISPLAY");
    const std::string previousDisplay = displayBefore ? displayBefore : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The software renderer on the window's own framebuffer, not on an
    // OpenGL texture (llvmpipe) that the framebuffer would otherwise be.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    std::vector<StillRow> rows, xRows;
    Motion fade, anime, alwaysFade, alwaysAnime;
    for (auto _ : state) {
      bench::ScratchFolder folder("frame-loop");
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      rows = StillScreens(content, folder.Path() / "offscreen", std::nullopt, &fade, &anime, &alwaysFade,
                          &alwaysAnime);
      if (!display.empty()) {
        // The same screens in an X window: presenting there is the X
        // server's work too, which runs in a process of its own.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", display.c_str(), 1);
        xRows = StillScreens(content, folder.Path() / "x11",
                             xServer ? std::optional<pid_t>(std::stoi(xServer)) : std::nullopt);
      }
    }
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"})
      unsetenv(name);
    if (displayBefore) setenv("DISPLAY", previousDisplay.c_str(), 1);
    else unsetenv("DISPLAY");

    state.counters["still_cpu_max_percent"] = [&] {
      double worst = 0;
      for (const StillRow& row : rows) worst = std::max(worst, row.changed.CpuShare() * 100);
      return worst;
    }();
    RecordStill("still_screen", rows, "offscreen driver", false);
    if (!xRows.empty())
      RecordStill("still_screen_x11", xRows, "X11 driver on Xvfb (" + display + ", 24-bit colour)", xServer != nullptr);
    else
      bench::Record("still_screen_x11", "not run: no X server given (./scripts/bench starts Xvfb)", "",
                    bench::Verdict::SideBySide);

    if (fade.Runs().size() != 2 || alwaysFade.Runs().size() != 2)
      throw std::runtime_error("not two fades between the stage select and the title");
    const Motion::Run out = fade.Runs()[0], in = fade.Runs()[1];
    state.counters["fade_out_fps"] = out.Fps();
    state.counters["fade_in_fps"] = in.Fps();
    auto fps = [](const Motion::Run& r) {
      return OneDecimal(r.Fps()) + " frames/s (" + std::to_string(r.presents) + " in " + Millis(r.seconds) + ")";
    };
    const Motion::Run opening = anime.Total();
    state.counters["frame_animation_fps"] = opening.Fps();
    bench::Record("moving_screen", "fade-out " + fps(out) + ", fade-in " + fps(in) + ", frame animation " + fps(opening),
                  "the screen fader (0.5 s, ease-out) from the stage select to the title, and the first view's "
                  "opening (a frame animation: pictures held 0.3-2 s, the game UI hidden meanwhile), at a 60 Hz "
                  "display, offscreen driver; the fade-in starts on the title's first frame, which waits for its "
                  "pictures (a loading step); always drawing, in the same run: fade-out " +
                      fps(alwaysFade.Runs()[0]) + ", fade-in " + fps(alwaysFade.Runs()[1]) + ", frame animation " +
                      fps(alwaysAnime.Total()),
                  out.Fps() >= kMovingGoal && in.Fps() >= kMovingGoal && opening.Fps() >= kMovingGoal
                      ? bench::Verdict::Met
                      : bench::Verdict::Missed);
  });
}
BENCHMARK(BM_FrameLoop)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
