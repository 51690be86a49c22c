#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/headless/automation_target.h"
#include "backends/headless/fake_platform.h"
#include "backends/headless/recording_sound.h"
#include "backends/headless/scripted_ad_sdk.h"
#include "engine/core/runtime.h"
#include "engine/data/scene_loader.h"
#include "engine/save/save_store.h"

namespace headless {

struct HeadlessSettings {
  std::filesystem::path contentDir = "content";
  std::filesystem::path saveDir;  // empty: the default per-user folder
  int startScene = 0;
  engine::PlatformKind platform = engine::PlatformKind::Android;
  std::string language = "en";
  engine::Reachability net = engine::Reachability::ViaLocalAreaNetwork;
  bool adsFill = true;
};

// The core with a fake platform, recorded sound and fixed 1/60 s frames.
class HeadlessGame final : public AutomationTarget {
 public:
  HeadlessGame(const engine::TypeRegistry& types, HeadlessSettings settings);
  ~HeadlessGame() override;

  // Reads the scene list and loads the start scene; the save store opens
  // when the runtime first needs it. The reason when the content cannot be used.
  engine::ErrorOr<void> Start();
  // Drops everything in memory without saving, as a killed process would,
  // and starts again on the same save folder.
  engine::ErrorOr<void> Restart() override;
  void StepFrames(int frames) override;

  engine::Runtime& GetRuntime() override { return *runtime; }
  bool Running() const override { return runtime != nullptr; }
  bool QuitRequested() const override { return platform.quitRequested; }
  void SetLanguage(const std::string& language) override { platform.language = language; }
  void SetReachability(engine::Reachability net) override { platform.reachability = net; }
  void SetPlatformKind(engine::PlatformKind kind) override { platform.kind = kind; }
  void SetAdsFill(bool fill) override { settings.adsFill = fill; }
  engine::AdTestControl& AdControl() override { return *ads; }
  FakePlatform& Platform() { return platform; }
  RecordingSound& GetSound() { return sound; }
  HeadlessSettings& Settings() { return settings; }
  // Opens the store if it still waits: what asks for it acts on the saves.
  engine::SaveStore* Store() override { return runtime ? runtime->GetSaveStore() : store.get(); }
  // Runs after every successful boot (the first start and each restart),
  // for what the game adds to every run (the save notice).
  void OnBoot(std::function<void(engine::Runtime&)> hook) { onBoot = std::move(hook); }
  // Loads fill while `adsFill` is set and the platform has a network; a
  // restart brings a fresh SDK, as a new process would.
  ScriptedAdSdk& Ads() { return *ads; }

 private:
  void Stop();
  const engine::TypeRegistry& types;
  HeadlessSettings settings;
  FakePlatform platform;
  RecordingSound sound;
  std::unique_ptr<engine::SaveStore> store;
  std::unique_ptr<ScriptedAdSdk> ads;
  std::unique_ptr<engine::SceneLoader> loader;
  std::unique_ptr<engine::Runtime> runtime;
  std::function<void(engine::Runtime&)> onBoot;
};

}  // namespace headless
