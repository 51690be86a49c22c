/*
 * Draws a view from one progress flag. The flag is read once per redraw, so the sprite and the two
 * UI objects agree; a flag stored in between shows at the next redraw.
 */
#include "game/rooms/flag_room_manager.h"

#include "engine/data/type_registry.h"

void FlagRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<FlagRoomManager>("FlagRoomManager", "BaseRoomManager")
      .Field("flagParam", &FlagRoomManager::flagParam)
      .Field("beforeInputUI", &FlagRoomManager::beforeInputUI)
      .Field("afterInputUI", &FlagRoomManager::afterInputUI);
}

void FlagRoomManager::UpdateScreen() {
  const bool flagSet = FlagSet(flagParam.LogicFlag);
  SetViewSprite(flagSet ? flagParam.AfterSprite : flagParam.BeforeSprite);
  SetShown(beforeInputUI, !flagSet);
  SetShown(afterInputUI, flagSet);
}
