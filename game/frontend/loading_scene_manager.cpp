#include "game/frontend/loading_scene_manager.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"

void LoadingSceneManager::Register(engine::TypeRegistry& registry) {
  registry.Add<LoadingSceneManager>("LoadingSceneManager").Field("sceneIndex", &LoadingSceneManager::sceneIndex);
}

void LoadingSceneManager::Start() { StartRoutine(LoadScene(sceneIndex)); }

engine::Routine LoadingSceneManager::LoadScene(int index) {
  const auto load = engine::Runtime::Current().LoadSceneAsync(index);
  // Polled once a frame: the finished load tears this scene, and with it
  // this routine, down.
  while (!load->isDone) co_await engine::WaitForSeconds{0};
}
