/*
 * Shows either the way into a puzzle or a door that can be tapped, depending on LogicFlag011. A
 * tap runs openDoor, which starts openAnimeList, and OnAnimeEnd then moves to destRoom. The move
 * hangs on the end of the animation, not on the tap itself.
 */
#include "game/stage/vorn_02_02_01_manager.h"

#include "engine/data/type_registry.h"
#include "game/navigation/room.h"

void Vorn_02_02_01_Manager::Register(engine::TypeRegistry& registry) {
  using engine::FieldFlag;
  using M = Vorn_02_02_01_Manager;
  registry.Add<M>("Vorn_02_02_01_Manager", "BaseRoomManager")
      .Field("defaultSprite", &M::defaultSprite)
      .Field("openButton", &M::openButton, FieldFlag::Required)
      .Field("logicButton", &M::logicButton, FieldFlag::Required)
      .Field("openAnimeList", &M::openAnimeList)
      .Field("destRoom", &M::destRoom, FieldFlag::Required)
      // What its code reads by name; the content check follows the lock to the puzzle that sets it.
      .Reads(LogicFlags::LogicFlag011, "logicButton");
}

void Vorn_02_02_01_Manager::OnEnable() {
  BaseRoomManager::OnEnable();
  AddClickHandler(openButton, EventButton::ClickHandler::Bind(this, &Vorn_02_02_01_Manager::openDoor));
}

void Vorn_02_02_01_Manager::UpdateScreen() {
  SetViewSprite(defaultSprite);
  const bool solved = FlagSet(LogicFlags::LogicFlag011);
  SetShown(openButton, solved);
  SetShown(logicButton, !solved);
}

// Does not check which list has ended. openAnimeList is the one list this class starts; a second
// one would end in the same move.
void Vorn_02_02_01_Manager::OnAnimeEnd() { MoveTo(destRoom); }

void Vorn_02_02_01_Manager::openDoor(EventButton& eventButton) {
  PlayClickSound(eventButton);
  StartAnimation(openAnimeList);
}
