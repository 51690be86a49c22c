// The per-frame cost of the core while the player looks at a view and does
// nothing: every step the runtime runs per frame, with no drawing.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "backends/headless/fake_platform.h"
#include "backends/headless/recording_sound.h"
#include "bench/figures.h"
#include "bench/game_fixture.h"
#include "bench/guarded.h"
#include "bench/samples.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/data/scene_loader.h"
#include "engine/data/type_registry.h"
#include "engine/save/save_store.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"
#include "game/navigation/room_manager.h"
#include "game/navigation/screen_manager.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What keeps a real screen busy while nobody taps: per-frame steps, a routine
// that wakes now and then, and a tween that never settles.
class BenchSpinner final : public engine::Component {
 public:
  BenchSpinner() { WantUpdate(); }
  static void Register(engine::TypeRegistry& registry) { registry.Add<BenchSpinner>("BenchSpinner"); }

 protected:
  // The turn follows the frame's delta time, 90 degrees a second: with a step of 1/60 s that is
  // 1.5 degrees a frame, so the transform changes on each one.
  void Update() override {
    angle += 90.0f * engine::Runtime::Current().Time().deltaTime;
    transform().SetLocalEulerAngles({0, 0, angle});
  }

 private:
  float angle = 0;
};

class BenchBlinker final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry) { registry.Add<BenchBlinker>("BenchBlinker"); }
  // Shared by all blinkers and not reset, so a reader has to compare two readings, as BM_IdleFrame
  // does.
  static inline int blinks = 0;

 protected:
  void Start() override { StartRoutine(Blink(engine::Ref<engine::Image>(gameObject().GetComponent<engine::Image>()))); }

 private:
  // The routine outlives the call that starts it, so it holds a Ref and asks for the image again
  // after each wait instead of keeping a raw pointer. At 60 steps a second it wakes about every 30
  // frames and sleeps through the others. The count goes up even if the image is gone, because it
  // shows that the routine runs, not that something blinked.
  static engine::Routine Blink(engine::Ref<engine::Image> image) {
    while (true) {
      co_await engine::WaitForSeconds{0.5f};
      if (engine::Image* i = image.Get()) i->shown = !i->shown;
      ++blinks;
    }
  }
};

class BenchPulse final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry) { registry.Add<BenchPulse>("BenchPulse"); }

 protected:
  void Start() override { Fade(); }

 private:
  // Each tween's completion callback calls Fade again, which keeps a tween running without an
  // Update. The target is the far end from the present alpha: from 1.0 it goes to 0.2, from 0.2
  // back to 1.0, each way taking 1.5 s or about 90 frames.
  void Fade() {
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    engine::Runtime::Current().Tweens().Start(engine::Tweener::Spec{
        engine::Ref<engine::Object>(group), [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
        group->alpha > 0.5f ? 0.2f : 1.0f, 1.5f, engine::Ease::InOutQuad, [this] { Fade(); }});
  }
};

// Sixty views with four spots each add 300 objects. The number of views must stay a multiple of
// four, or the last ring would link to views that are not generated.
constexpr int kExtraViews = 60;
constexpr int kSpotsPerView = 4;
constexpr int kSpinners = 8;

Json Component(const char* type) { return Json{{"type", type}}; }

std::string Numbered(const char* prefix, int n) {
  std::string text = prefix;
  text += std::to_string(n);
  return text;
}

// Unlike the fixture search, this throws on a file that is missing or malformed, so a broken scene
// ends the benchmark with a reason. Comments in the JSON are accepted.
Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return Json::parse(in, nullptr, true, true);
}

// A few busy objects at the scene's root; and for a test fixture, views
// added in rings of four like the stage's walls, each with zoom spots, so the
// scene holds a few hundred objects as the stage does.
void ExtendScene(Json& scene, const fs::path& file, bool addViews) {
  // The ambient objects go into the stage's own scene as well as into a fixture; only the views
  // below depend on addViews.
  Json ambient{{"name", "Ambient"}, {"fill", true}, {"children", Json::array()}};
  for (int i = 0; i < kSpinners; ++i)
    ambient["children"].push_back({{"name", Numbered("Spinner", i)},
                                   {"rect", {40 + 80 * i, 40, 60, 60}},
                                   {"components", {Component("BenchSpinner"), Component("Image")}}});
  ambient["children"].push_back(
      {{"name", "Blinker"}, {"rect", {40, 140, 60, 60}}, {"components", {Component("Image"), Component("BenchBlinker")}}});
  Json group = Component("CanvasGroup");
  group["blocksRaycasts"] = false;
  ambient["children"].push_back({{"name", "Pulse"}, {"rect", {140, 140, 60, 60}},
                                 {"components", {group, Component("Image"), Component("BenchPulse")}}});
  scene["objects"].push_back(ambient);
  if (!addViews) return;

  // This points into the scene's own JSON. The ambient object is appended before the search, since
  // growing the array of roots afterwards could move the elements and leave the pointer dangling.
  Json* rooms = nullptr;
  for (Json& root : scene["objects"])
    if (root["name"] == "Game")
      for (Json& child : root["children"])
        if (child["name"] == "Rooms") rooms = &child;
  if (rooms == nullptr) throw std::runtime_error(file.string() + " has no /Game/Rooms");

  auto viewPath = [](int v) { return Numbered("/Game/Rooms/V", v); };
  for (int v = 0; v < kExtraViews; ++v) {
    // The first view of this view's ring of four; the neighbours wrap around inside the ring. For
    // v = 5 the ring starts at 4, with V4 to the left and V6 to the right; for v = 4 the left
    // neighbour is V7.
    const int ring = v / 4 * 4;
    Json room = Component("Room");
    room["leftRoom"] = viewPath(ring + (v + 3) % 4);
    room["rightRoom"] = viewPath(ring + (v + 1) % 4);
    Json picture = Component("Image");
    picture["sprite"] = Numbered("art/views/v", v) + ".svg";
    picture["tapTarget"] = false;
    // Generated views start inactive, so they add to the scene's size without being on screen
    // together.
    Json view{{"name", Numbered("V", v)}, {"active", false}, {"fill", true},
              {"components", {room, picture}}, {"children", Json::array()}};
    for (int s = 0; s < kSpotsPerView; ++s) {
      const std::string name = Numbered("Spot", s);
      const std::string spot = viewPath(v).append("/").append(name);
      Json zoom = Component("ZoomButton");
      // Spots lead one to four views onward and wrap at the end: spot 0 of V59 leads to V0. The
      // offset is smaller than the number of views, so no spot leads to its own view.
      zoom["destinationRoom"] = viewPath((v + s + 1) % kExtraViews);
      Json button = Component("Button");
      // The click handler names its target by full path, here the spot itself, so this path has to
      // match the names given to the view and the spot.
      button["onClick"] = Json::array({{{"target", spot}, {"type", "ZoomButton"}, {"method", "OnClicked"}}});
      view["children"].push_back({{"name", name},
                                  {"rect", {80 + 140 * s, 400, 120, 120}},
                                  {"components", {zoom, Component("Image"), button}}});
    }
    (*rooms)["children"].push_back(view);
  }

}

// A runtime as the headless backend builds it, with a save store, on a copy
// of the content whose game scene is extended as above, started on that
// scene, brought to the game screen and left there until its opening played.
class IdleGame {
 public:
  // The order matters: the scene is extended on disk before the loader exists, the types are
  // registered before the scene that names them boots, and the store is open before the runtime
  // gets its pointer. Each failure throws, which Guarded turns into a failed row.
  IdleGame() : game(bench::FindGameContent()), content("idle-content"), saves("idle-saves") {
    // The scenes are all a headless runtime reads; pictures and sounds stay.
    for (const auto& entry : fs::directory_iterator(game.dir))
      if (entry.path().filename() == "scenes" || entry.path().extension() == ".json")
        fs::copy(entry.path(), content.Path() / entry.path().filename(), fs::copy_options::recursive);
    const fs::path file =
        content.Path() / ReadJson(content.Path() / "scenes.json")["scenes"].at(game.gameScene).get<std::string>();
    Json scene = ReadJson(file);
    ExtendScene(scene, file, !game.isStage);
    // The temporary stream closes at the end of this statement, so the whole scene is on disk
    // before the loader reads it.
    std::ofstream(file, std::ios::trunc) << scene.dump();

    engine::RegisterUiTypes(types);
    RegisterGameTypes(types);
    BenchSpinner::Register(types);
    BenchBlinker::Register(types);
    BenchPulse::Register(types);
    loader = std::make_unique<engine::SceneLoader>(types, content.Path());
    if (auto errors = loader->ReadSceneList(); !errors.empty()) throw std::runtime_error(errors.front());
    store = engine::SaveStore::Open(saves.Path());
    if (!store) throw std::runtime_error("no save store in " + saves.Path().string());
    runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store.get()});
    if (!runtime->Boot(game.gameScene))
      throw std::runtime_error(runtime->FatalError().value_or("the game scene did not boot"));
    // Two steps run before the screen manager is looked up and asked for the game screen.
    Frames(2);
    if (ScreenManager::Instance() == nullptr) throw std::runtime_error(game.Describe() + " has no ScreenManager");
    ScreenManager::Instance()->ShowGame();
    // 1200 steps are 20 s of game time, run as fast as the machine can and outside the
    // measurement.
    Frames(1200);
    if (RoomManager::Instance() == nullptr || RoomManager::Instance()->CurrentRoom() == nullptr)
      throw std::runtime_error("the game screen of " + game.Describe() + " shows no view");
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Step(kFrame);
  }
  int ObjectCount() const {
    int count = 0;
    runtime->ForEachObject([&](engine::GameObject&) { ++count; });
    return count;
  }

  // Every step advances the game by the same 1/60 s, however long it really took, so the work done
  // doesn't depend on the machine's speed.
  static constexpr float kFrame = 1.0f / 60.0f;
  // Members are destroyed in reverse order: the runtime goes before the store, loader, sound and
  // platform it was given, and the scratch folders go after the store that has its files there.
  // Keep this order when adding members.
  bench::GameContent game;
  bench::ScratchFolder content;
  bench::ScratchFolder saves;
  engine::TypeRegistry types;
  headless::FakePlatform platform;
  headless::RecordingSound sound;
  std::unique_ptr<engine::SceneLoader> loader;
  std::unique_ptr<engine::SaveStore> store;
  std::unique_ptr<engine::Runtime> runtime;
};

void BM_IdleFrame(benchmark::State& state) {
  bench::Guarded(state, "idle_frame", [&] {
    IdleGame idle;
    // Read after the setup, whose frames have already made the blinker blink.
    const int blinksBefore = BenchBlinker::blinks;
    bench::Samples frames;
    for (auto _ : state) {
      // Only the step itself is timed; storing the sample stays outside.
      const double micros = bench::TimeMicros([&] { idle.runtime->Step(IdleGame::kFrame); });
      frames.Add(micros);
      state.SetIterationTime(micros / 1e6);
    }
    // Proves that the load was there: 20000 frames are about 333 s of game time, enough for some
    // 660 blinks. Without this check a stalled routine or tween would pass as a faster frame.
    if (BenchBlinker::blinks == blinksBefore || idle.runtime->Tweens().Active() == 0)
      throw std::runtime_error("the routine or the tween stopped running");

    state.counters["median_us"] = frames.Median();
    state.counters["p99_us"] = frames.Percentile(0.99);
    // The goal of 20 µs is held against the median alone; the p99 and the maximum are shown but
    // don't decide the verdict.
    const double median = frames.Median();
    bench::Record("idle_frame",
                  "median " + bench::Micros(median) + " (p99 " + bench::Micros(frames.Percentile(0.99)) + ", max " +
                      bench::Micros(frames.Max()) + ")",
                  std::to_string(frames.Count()) + " frames; " + idle.game.Describe() +
                      (idle.game.isStage ? "" : " + " + std::to_string(kExtraViews) + " generated views") + ": " +
                      std::to_string(idle.ObjectCount()) + " objects; " + std::to_string(kSpinners) +
                      " Update components besides the scene's own, 1 routine, tweens running: " +
                      std::to_string(idle.runtime->Tweens().Active()) + ", save store open",
                  median <= 20.0 ? bench::Verdict::Met : bench::Verdict::Missed);
  });
}
// Manual time makes the library report what SetIterationTime was given, in seconds, instead of
// timing the loop body.
BENCHMARK(BM_IdleFrame)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
