// Drawing: the game screen on its first view (the view's picture, its spots,
// the controls and the inventory bar), drawn by the engine's SceneRenderer
// into a 720×1280 software surface with every picture in the cache, against
// a bare SDL loop that makes exactly the same blits on the same textures (see
// DrawRecorder), frame for frame in turn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/app.h"
#include "backends/headless/headless_game.h"
#include "backends/sdl/offscreen.h"
#include "bench/draw_recorder.h"
#include "bench/figures.h"
#include "bench/game_fixture.h"
#include "bench/guarded.h"
#include "bench/samples.h"
#include "game/navigation/room.h"
#include "game/navigation/room_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr double kGoal = 1.5;
constexpr int kWarmFrames = 60;

// The game screen after Start on a fresh save, once the title has faded in
// and the opening has played.
class GameScreen {
 public:
  GameScreen(const bench::GameContent& content, const fs::path& saves) : game(app::Types(), Settings(content, saves)) {
    if (const engine::ErrorOr<void> started = game.Start(); started.IsError())
        throw std::runtime_error("the game did not start: " + started.ErrorText());
    game.StepFrames(60);  // the title fades in
    engine::Runtime& runtime = game.GetRuntime();
    const engine::GameObject* start = runtime.FindPath("/Title/Start");
    if (!start) throw std::runtime_error("the stage has no /Title/Start");
    const engine::Vec3 p = start->transform().Position();
    runtime.GetInput().QueueTap({p.x, p.y});
    game.StepFrames(5 * 60);
  }
  engine::Runtime& Runtime() { return game.GetRuntime(); }
  std::string View() const {
    const Room* room = RoomManager::Exists() ? RoomManager::Instance()->CurrentRoom() : nullptr;
    if (!room) throw std::runtime_error("the game screen shows no view after its opening");
    return room->gameObject().Name();
  }

 private:
  static headless::HeadlessSettings Settings(const bench::GameContent& content, const fs::path& saves) {
    headless::HeadlessSettings settings;
    settings.contentDir = content.dir;
    settings.saveDir = saves;
    settings.startScene = content.gameScene;
    return settings;
  }
  headless::HeadlessGame game;
};

void BM_DrawingGameScreen(benchmark::State& state) {
  bench::Guarded(state, "drawing", [&] {
    bench::ScratchFolder saves("drawing-saves");
    const bench::GameContent content = bench::FindGameContent();
    if (!content.isStage) throw std::runtime_error("content/ has no game scene to draw");
    GameScreen screen(content, saves.Path());
    sdl::OffscreenRenderer offscreen(content.dir);
    sdl::SceneRenderer* scene = offscreen.Scene();
    SDL_Renderer* renderer = offscreen.Renderer();
    if (!scene) throw std::runtime_error("no software renderer");
    // Warm: every picture drawn is decoded, and what is fetched ahead has
    // landed, so no upload falls into the timed frames.
    offscreen.Render(screen.Runtime());
    for (int i = 0; i < kWarmFrames; ++i) {
      scene->Draw(screen.Runtime());
      SDL_RenderPresent(renderer);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    if (scene->PendingPictures() > 0) throw std::runtime_error("pictures still decoding after the warm-up");

    auto record = [&] {
      bench::DrawRecorder recorder;
      scene->Draw(screen.Runtime());
      return std::move(recorder.calls);
    };
    const std::vector<bench::DrawCall> calls = record();
    int blits = 0;
    for (const auto& c : calls) blits += c.texture != nullptr;

    bench::Samples engineFrames, bareFrames;
    bool engineFirst = true;
    for (auto _ : state) {
      auto engineFrame = [&] {
        return bench::TimeMicros([&] {
          scene->Draw(screen.Runtime());
          SDL_RenderPresent(renderer);
        });
      };
      auto bareFrame = [&] {
        return bench::TimeMicros([&] {
          bench::Replay(renderer, calls);
          SDL_RenderPresent(renderer);
        });
      };
      double engineMicros = 0, bareMicros = 0;
      if (engineFirst) engineMicros = engineFrame();
      bareMicros = bareFrame();
      if (!engineFirst) engineMicros = engineFrame();
      engineFirst = !engineFirst;
      engineFrames.Add(engineMicros);
      bareFrames.Add(bareMicros);
      state.SetIterationTime(engineMicros / 1e6);
    }
    if (record() != calls) throw std::runtime_error("the frame changed while it was measured");

    const double ratio = engineFrames.Median() / bareFrames.Median();
    state.counters["engine_median_us"] = engineFrames.Median();
    state.counters["bare_median_us"] = bareFrames.Median();
    state.counters["ratio"] = ratio;
    bench::Record("drawing", bench::Times(ratio),
                  "engine " + bench::Micros(engineFrames.Median()) + " vs bare loop " +
                      bench::Micros(bareFrames.Median()) + " (medians of " + std::to_string(engineFrames.Count()) +
                      " frames each; the same " + std::to_string(blits) + " blits and " +
                      std::to_string(calls.size() - blits) + " fills: view " + screen.View() +
                      " with its spots, the controls, the inventory bar)",
                  ratio <= kGoal ? bench::Verdict::Met : bench::Verdict::Missed);
  });
}
BENCHMARK(BM_DrawingGameScreen)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
