/*
 * Draws a view with one use spot and hands its taps to ClickUseButton along with useParam. The
 * redraw takes its state from stored progress, so it gives the same result on activation and
 * later. The derived classes replace the redraw with a choice of three pictures, or end the
 * animation with a move.
 */
#include "game/rooms/use_room_manager.h"

#include "engine/data/type_registry.h"
#include "game/navigation/room.h"
#include "game/state/data_manager.h"

void UseRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<UseRoomManager>("UseRoomManager", "BaseRoomManager")
      .Field("useParam", &UseRoomManager::useParam)
      .Field("afterInputUI", &UseRoomManager::afterInputUI);
}

void UseRoomManager::OnEnable() {
  BaseRoomManager::OnEnable();
  AddClickHandler(useParam.UseButton, EventButton::ClickHandler::Bind(this, &UseRoomManager::UseItem));
}

void UseRoomManager::UpdateScreen() {
  const bool used = WasItemUsed(useParam);
  SetViewSprite(used ? useParam.AfterSprite : useParam.BeforeSprite);
  SetShown(useParam.UseButton, !used);
  SetShown(afterInputUI, used);
}

void UseRoomManager::UseItem(EventButton& eventButton) { ClickUseButton(useParam, eventButton); }

void FlagAfterUseRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<FlagAfterUseRoomManager>("FlagAfterUseRoomManager", "UseRoomManager")
      .Field("flagParam", &FlagAfterUseRoomManager::flagParam);
}

// Does not call the base version, so afterInputUI is left as it is.
void FlagAfterUseRoomManager::UpdateScreen() {
  const bool itemUsed = DataManager::Instance()->getItemStatus(useParam.ItemType) == ItemStatus::Used;
  // The item is tested first: while it is unused, a set flag changes nothing. Once it is used, the
  // flag decides between the two after pictures.
  const engine::Sprite& chosen = !itemUsed                       ? useParam.BeforeSprite
                                 : FlagSet(flagParam.LogicFlag) ? flagParam.AfterSprite
                                                                : useParam.AfterSprite;
  SetViewSprite(chosen);
  // This compares sprites, not states: an after picture equal to BeforeSprite would keep the use
  // spot shown.
  SetShown(useParam.UseButton, chosen == useParam.BeforeSprite);
}

void MoveAfterUseRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<MoveAfterUseRoomManager>("MoveAfterUseRoomManager", "UseRoomManager")
      .Field("destinationRoom", &MoveAfterUseRoomManager::destinationRoom);
}

void MoveAfterUseRoomManager::OnAnimeEnd() { MoveTo(destinationRoom); }
