/*
 * Puts one button on a fixed picture and answers a tap with one of two animation lists. OnEnable
 * binds the button to pushSwitch, which asks DataManager for the item state at the moment of the
 * tap. The class keeps no copy of that state, so the next tap goes by whatever has changed since.
 */
#include "game/stage/vorn_01_01_01_01_manager.h"

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

void Vorn_01_01_01_01_Manager::Register(engine::TypeRegistry& registry) {
  using engine::FieldFlag;
  registry.Add<Vorn_01_01_01_01_Manager>("Vorn_01_01_01_01_Manager", "BaseRoomManager")
      .Field("defaultSprite", &Vorn_01_01_01_01_Manager::defaultSprite)
      .Field("switchButton", &Vorn_01_01_01_01_Manager::switchButton, FieldFlag::Required)
      .Field("okAnimeList", &Vorn_01_01_01_01_Manager::okAnimeList)
      .Field("ngAnimeList", &Vorn_01_01_01_01_Manager::ngAnimeList);
}

void Vorn_01_01_01_01_Manager::OnEnable() {
  BaseRoomManager::OnEnable();
  AddClickHandler(switchButton, EventButton::ClickHandler::Bind(this, &Vorn_01_01_01_01_Manager::pushSwitch));
}

void Vorn_01_01_01_01_Manager::UpdateScreen() { SetViewSprite(defaultSprite); }

void Vorn_01_01_01_01_Manager::pushSwitch(EventButton& eventButton) {
  PlayClickSound(eventButton);
  const DataManager& data = *DataManager::Instance();
  // Both are needed: with Item003 used and Item004 not, the result is false and ngAnimeList plays.
  const bool gearsSet = data.UsedItem(ItemTypes::Item003) && data.UsedItem(ItemTypes::Item004);
  StartAnimation(gearsSet ? okAnimeList : ngAnimeList);
}
