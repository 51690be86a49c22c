#include "game/game_types.h"

#include "engine/data/type_registry.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
  (void)registry;
}
