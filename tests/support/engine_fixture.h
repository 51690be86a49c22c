#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "app/app.h"
#include "backends/headless/fake_platform.h"
#include "backends/headless/recording_sound.h"
#include "engine/core/runtime.h"
#include "engine/data/scene_loader.h"
#include "engine/data/type_registry.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"

namespace testing_support {

// A fresh temporary folder, removed when the fixture goes.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("moonbay-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  void Write(const std::string& relative, const std::string& text) const {
    const auto file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  std::filesystem::path path;
};

// A runtime over a content folder of the test's own, with fake services.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiTypes(types);
    RegisterGameTypes(types);
    RegisterTestTypes(types);
    loader = std::make_unique<engine::SceneLoader>(types, content.path);
    runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store});
  }
  // Types that only this test's scenes name.
  virtual void RegisterTestTypes(engine::TypeRegistry&) {}
  void TearDown() override { runtime.reset(); }

  // Writes scenes.json listing the given scene files, each given as text.
  void WriteScenes(const std::vector<std::string>& sceneTexts) {
    std::string list = "{\"scenes\": [";
    for (std::size_t i = 0; i < sceneTexts.size(); ++i) {
      const std::string file = "scenes/s" + std::to_string(i) + ".json";
      content.Write(file, sceneTexts[i]);
      list += (i ? ", \"" : "\"") + file + "\"";
    }
    content.Write("scenes.json", list + "]}");
    ASSERT_TRUE(loader->ReadSceneList().empty());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Step(1.0f / 60.0f);
  }
  // Lets `seconds` go by as the window's loop does when it draws only what
  // changed: it steps only when NextStepIn asks, a quiet stretch first caught
  // up in one step of its own, so the step that is due takes a frame's time.
  // Game time and the loop's clock agree at every step. The steps taken.
  int Sleep(double seconds) {
    constexpr double kFrame = 1.0 / 60;
    sleptUntil = std::max(sleptUntil, runtime->Time().time) + seconds;
    int steps = 0;
    while (const auto next = runtime->NextStepIn()) {
      const double now = runtime->Time().time;
      const double due = now + std::max(*next, kFrame);
      if (due > sleptUntil + 1e-9) break;
      if (due - kFrame - now > kFrame / 2) {
        runtime->Step(static_cast<float>(due - kFrame - now));
        ++steps;
      }
      runtime->Step(static_cast<float>(kFrame));
      ++steps;
    }
    return steps;
  }

  // The object at `path` of the running scene. Missing, the test fails and
  // the throw ends it: nothing goes on with a null.
  engine::GameObject& At(const std::string& path) {
    engine::GameObject* o = runtime->FindPath(path);
    EXPECT_NE(o, nullptr) << "no object at " << path;
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  template <typename T>
  T& Get(const std::string& path) {
    T* c = At(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << "no such component at " << path;
    if (!c) throw std::runtime_error("no such component at " + path);
    return *c;
  }
  // A tap through hit testing at the object's centre, in a frame of its own;
  // returns the path of the clicked button's object, or "" when none was.
  std::string Tap(const std::string& path) {
    const engine::Vec3 p = At(path).transform().Position();
    runtime->GetInput().QueueTap({p.x, p.y});
    Frames(1);
    const auto& taps = runtime->LastFrameTaps();
    return taps.empty() ? "" : taps.front().clickedPath;
  }

  engine::TypeRegistry types;
  engine::SaveStore* store = nullptr;  // set before SetUp runs to give the runtime a store
  TempDir content;
  headless::FakePlatform platform;
  headless::RecordingSound sound;
  std::unique_ptr<engine::SceneLoader> loader;
  std::unique_ptr<engine::Runtime> runtime;
  double sleptUntil = 0;
};

}  // namespace testing_support
