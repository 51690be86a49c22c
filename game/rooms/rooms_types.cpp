/*
 * Registers the room types with one registry in a single call. Each type describes its own fields
 * in a Register function, and this code only fixes the order in which those run. EventButton and
 * the spot records come first, then BaseRoomManager, then the managers.
 */
#include "game/rooms/rooms_types.h"

#include "engine/data/type_registry.h"
#include "game/rooms/anime_after_tap_room_manager.h"
#include "game/rooms/base_room_manager.h"
#include "game/rooms/door_after_use_room_manager.h"
#include "game/rooms/event_button.h"
#include "game/rooms/flag_room_manager.h"
#include "game/rooms/get_after_use_room_manager.h"
#include "game/rooms/get_room_manager.h"
#include "game/rooms/logic_room_manager.h"
#include "game/rooms/move_after_anime_room_manager.h"
#include "game/rooms/move_after_order_logic_room_manager.h"
#include "game/rooms/room_parameters.h"
#include "game/rooms/sort_room_manager.h"
#include "game/rooms/state_shown.h"
#include "game/rooms/use_after_talk_manager.h"
#include "game/rooms/use_room_manager.h"

void RegisterRoomTypes(engine::TypeRegistry& registry) {
  EventButton::Register(registry);
  RegisterRoomParameters(registry);
  BaseRoomManager::Register(registry);
  GetRoomManager::Register(registry);
  GetAfterFlagRoomManager::Register(registry);
  // The use managers below name "UseRoomManager" as their base by string, so it is registered
  // ahead of them.
  UseRoomManager::Register(registry);
  FlagAfterUseRoomManager::Register(registry);
  MoveAfterUseRoomManager::Register(registry);
  DoorAfterUseRoomManager::Register(registry);
  UseAfterTalkManager::Register(registry);
  GetAfterUseRoomManager::Register(registry);
  FlagRoomManager::Register(registry);
  AnimeAfterTapRoomManager::Register(registry);
  MoveAfterAnimeRoomManager::Register(registry);
  // The same holds here: the next two classes give "SortRoomManager" as their base and follow it.
  SortRoomManager::Register(registry);
  GetAfterSortRoomManager::Register(registry);
  MoveAfterSortRoomManager::Register(registry);
  LogicBaseRoomManager::Register(registry);
  MoveAfterLogicRoomManager::Register(registry);
  MoveAfterOrderLogicRoomManager::Register(registry);
  // StateShown names no base type and uses none of the records.
  StateShown::Register(registry);
}
