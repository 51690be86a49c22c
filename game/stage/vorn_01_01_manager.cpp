/*
 * Plays an opening animation on activation until LogicFlag018 is set and shows a still picture
 * from then on; OnAnimeEnd both sets the flag and draws that picture.
 */
#include "game/stage/vorn_01_01_manager.h"

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

void Vorn_01_01_Manager::Register(engine::TypeRegistry& registry) {
  registry.Add<Vorn_01_01_Manager>("Vorn_01_01_Manager", "BaseRoomManager")
      .Field("defaultSprite", &Vorn_01_01_Manager::defaultSprite)
      .Field("animeOpeningParam", &Vorn_01_01_Manager::animeOpeningParam);
}

void Vorn_01_01_Manager::OnEnable() {
  // The base OnEnable is not called, so this branch has to draw the view itself.
  if (FlagSet(LogicFlags::LogicFlag018)) UpdateScreen();
  else StartAnimation(animeOpeningParam);
}

void Vorn_01_01_Manager::UpdateScreen() { SetViewSprite(defaultSprite); }

void Vorn_01_01_Manager::OnAnimeEnd() {
  DataManager::Instance()->SaveFlagStatus(LogicFlags::LogicFlag018, LogicStatus::Clear);
  UpdateScreen();
}
