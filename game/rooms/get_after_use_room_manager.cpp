/*
 * Draws a two-step spot, where an item is used and another then picked up, from two stored facts.
 * The taps go to the base class, whose redraw after the animation swaps the buttons.
 */
#include "game/rooms/get_after_use_room_manager.h"

#include "engine/data/type_registry.h"

void GetAfterUseRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<GetAfterUseRoomManager>("GetAfterUseRoomManager", "BaseRoomManager")
      .Field("getParam", &GetAfterUseRoomManager::getParam)
      .Field("useParam", &GetAfterUseRoomManager::useParam);
}

void GetAfterUseRoomManager::OnEnable() {
  UpdateScreen();
  AddClickHandler(getParam.GetButton, EventButton::ClickHandler::Bind(this, &GetAfterUseRoomManager::GetItem));
  AddClickHandler(useParam.UseButton, EventButton::ClickHandler::Bind(this, &GetAfterUseRoomManager::UseItem));
}

void GetAfterUseRoomManager::UpdateScreen() {
  const bool taken = Taken(getParam.ItemType);
  const bool used = WasItemUsed(useParam);
  // Taken outranks used. An item already taken elsewhere shows getParam's AfterSprite even before
  // the use, while the use button stays available.
  SetViewSprite(taken ? getParam.AfterSprite : used ? useParam.AfterSprite : useParam.BeforeSprite);
  SetShown(getParam.GetButton, used && !taken);
  SetShown(useParam.UseButton, !used);
}

void GetAfterUseRoomManager::GetItem(EventButton& eventButton) { ClickGetButton(getParam, eventButton); }

void GetAfterUseRoomManager::UseItem(EventButton& eventButton) { ClickUseButton(useParam, eventButton); }
