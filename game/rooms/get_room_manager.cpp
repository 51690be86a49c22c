/*
 * Draws two kinds of pick-up view from stored progress and hands their taps to ClickGetButton. The
 * second inherits the handler registration of the first and replaces only the redraw, putting a
 * flag ahead of the item's status.
 */
#include "game/rooms/get_room_manager.h"

#include "engine/data/type_registry.h"

void GetRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<GetRoomManager>("GetRoomManager", "BaseRoomManager")
      .Field("getParam", &GetRoomManager::getParam)
      .Field("beforeInputUI", &GetRoomManager::beforeInputUI)
      .Field("afterInputUI", &GetRoomManager::afterInputUI);
}

void GetRoomManager::OnEnable() {
  UpdateScreen();
  AddClickHandler(getParam.GetButton, EventButton::ClickHandler::Bind(this, &GetRoomManager::GetItem));
}

void GetRoomManager::UpdateScreen() {
  const bool taken = Taken(getParam.ItemType);
  SetViewSprite(taken ? getParam.AfterSprite : getParam.BeforeSprite);
  SetShown(getParam.GetButton, !taken);
  SetShown(beforeInputUI, !taken);
  SetShown(afterInputUI, taken);
}

void GetRoomManager::GetItem(EventButton& eventButton) { ClickGetButton(getParam, eventButton); }

void GetAfterFlagRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<GetAfterFlagRoomManager>("GetAfterFlagRoomManager", "GetRoomManager")
      .Field("flagParam", &GetAfterFlagRoomManager::flagParam)
      .Field("zoomLogicArea", &GetAfterFlagRoomManager::zoomLogicArea);
}

// Does not call the parent's redraw, so the inherited beforeInputUI and afterInputUI are left as
// they are.
void GetAfterFlagRoomManager::UpdateScreen() {
  const bool flagSet = FlagSet(flagParam.LogicFlag);
  const bool taken = Taken(getParam.ItemType);
  if (flagSet) SetViewSprite(taken ? getParam.AfterSprite : getParam.BeforeSprite);
  else SetViewSprite(flagParam.BeforeSprite);
  SetShown(zoomLogicArea, !flagSet);
  // Before the flag is Clear only the puzzle area shows; afterwards the button shows until the
  // item is taken, and then neither does.
  SetShown(getParam.GetButton, flagSet && !taken);
}
