/*
 * Puts a talk step in front of a use spot. Talk stores talkFlag and redraws, and UpdateScreen
 * derives the visible controls from that flag and from whether the item was used.
 */
#include "game/rooms/use_after_talk_manager.h"

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

void UseAfterTalkManager::Register(engine::TypeRegistry& registry) {
  registry.Add<UseAfterTalkManager>("UseAfterTalkManager", "UseRoomManager")
      .Field("talkButton", &UseAfterTalkManager::talkButton)
      .Field("talkFlag", &UseAfterTalkManager::talkFlag)
      .Field("balloon", &UseAfterTalkManager::balloon);
}

void UseAfterTalkManager::OnEnable() {
  UseRoomManager::OnEnable();
  AddClickHandler(talkButton, EventButton::ClickHandler::Bind(this, &UseAfterTalkManager::Talk));
}

void UseAfterTalkManager::UpdateScreen() {
  UseRoomManager::UpdateScreen();
  const bool used = WasItemUsed(useParam);
  const bool talked = FlagSet(talkFlag);
  SetShown(talkButton, !talked);
  SetShown(balloon, talked && !used);
  // The base redraw has just shown this spot for an unused item, so it is set again afterwards;
  // without this line the item could be given before the talk.
  SetShown(useParam.UseButton, talked && !used);
}

void UseAfterTalkManager::OnAnimeStart() { SetShown(balloon, false); }

void UseAfterTalkManager::Talk(EventButton& eventButton) {
  PlayClickSound(eventButton);
  DataManager::Instance()->SaveFlagStatus(talkFlag, LogicStatus::Clear);
  UpdateScreen();
}
