#include "game/stage/vorn_02_01_01_manager.h"

#include "engine/data/type_registry.h"

void Vorn_02_01_01_Manager::Register(engine::TypeRegistry& registry) {
  registry.Add<Vorn_02_01_01_Manager>("Vorn_02_01_01_Manager", "GetRoomManager")
      .Field("closeSprite", &Vorn_02_01_01_Manager::closeSprite)
      .Field("zoomLogicButton", &Vorn_02_01_01_Manager::zoomLogicButton, engine::FieldFlag::Required)
      // The items and flags its code and the hints test by name: the content check holds scenes to the
      // values of its fields, and follows its lock to the puzzle that sets the flag it reads.
      .Expects("getParam.ItemType", ItemTypes::Item007)
      .Reads(LogicFlags::LogicFlag008, "zoomLogicButton")
      .PicturesFollow(LogicFlags::LogicFlag008);
}

void Vorn_02_01_01_Manager::UpdateScreen() {
  const bool taken = Taken(getParam.ItemType);
  const bool unlocked = FlagSet(LogicFlags::LogicFlag008);
  SetViewSprite(taken ? getParam.AfterSprite : unlocked ? getParam.BeforeSprite : closeSprite);
  SetShown(zoomLogicButton, !unlocked);
  SetShown(getParam.GetButton, unlocked && !taken);
}
