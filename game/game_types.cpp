/*
 * Hands one registry to eight subsystem functions in a fixed order. Each call adds that
 * subsystem's types, so a new subsystem needs a call here, placed after those whose types it
 * derives from.
 */
#include "game/game_types.h"

#include "engine/data/type_registry.h"
#include "game/frontend/frontend_types.h"
#include "game/inventory/inventory_types.h"
#include "game/navigation/navigation_types.h"
#include "game/puzzles/puzzles_types.h"
#include "game/rooms/rooms_types.h"
#include "game/services/services_types.h"
#include "game/stage/stage_types.h"
#include "game/state/state_types.h"

// Bases before derived types: the registry links each type to its base by name.
void RegisterGameTypes(engine::TypeRegistry& registry) {
  RegisterStateTypes(registry);
  RegisterNavigationTypes(registry);
  RegisterInventoryTypes(registry);
  RegisterRoomTypes(registry);
  RegisterPuzzleTypes(registry);
  RegisterServiceTypes(registry);
  RegisterFrontendTypes(registry);
  RegisterStageTypes(registry);
}
