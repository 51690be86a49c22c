/*
 * Registers the frame record under its name with a member pointer for each field, then lets
 * DataManager add its own types.
 */
#include "game/state/state_types.h"

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"
#include "game/state/types.h"

void RegisterStateTypes(engine::TypeRegistry& registry) {
  registry.AddRecord<AnimeParameter>("AnimeParameter")
      .Field("AnimeSprite", &AnimeParameter::AnimeSprite)
      .Field("Sound", &AnimeParameter::Sound)
      .Field("Duration", &AnimeParameter::Duration);
  DataManager::Register(registry);
}
