#include "game/frontend/loading_scene_manager.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"

void LoadingSceneManager::Register(engine::TypeRegistry& registry) {
  registry.Add<LoadingSceneManager>("LoadingSceneManager").Field("sceneIndex", &LoadingSceneManager::sceneIndex);
}

void LoadingSceneManager::Start() { StartRoutine(LoadScene(sceneIndex)); }

engine::Routine LoadingSceneManager::LoadScene(int index) {
  const auto load = engine::Runtime::Current().LoadSceneAsync(index);
  // A frame at a time rather than WaitUntil: GCC 12 destroys a temporary
  // awaiter that owns a lambda twice when the routine is torn down mid-wait,
  // which is what the finished load does to this scene.
  while (!load->isDone) co_await engine::WaitForSeconds{0};
}
