/*
 * Gathers the Register calls of the navigation components behind one function, so a caller needs
 * to know neither the classes nor their headers. A type added to this group needs its own line
 * here, as nothing registers itself.
 */
#include "game/navigation/navigation_types.h"

#include "engine/data/type_registry.h"
#include "game/navigation/arrow_button.h"
#include "game/navigation/game_manager.h"
#include "game/navigation/hint_button.h"
#include "game/navigation/room.h"
#include "game/navigation/room_manager.h"
#include "game/navigation/screen_fader.h"
#include "game/navigation/screen_manager.h"
#include "game/navigation/zoom_button.h"

void RegisterNavigationTypes(engine::TypeRegistry& registry) {
  Room::Register(registry);
  ArrowButton::Register(registry);
  ZoomButton::Register(registry);
  HintButton::Register(registry);
  RoomManager::Register(registry);
  GameManager::Register(registry);
  ScreenManager::Register(registry);
  ScreenFader::Register(registry);
}
