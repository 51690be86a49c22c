/*
 * Shows a box in four successive pictures and offers the spot that fits each. No progress is kept
 * in the class: UpdateScreen reads two item states and LogicFlag012 anew each time, and the flag
 * is read here but not set. The taps bound in OnEnable go straight on to the base class's pick-up
 * and refusal helpers.
 */
#include "game/stage/vorn_03_01_manager.h"

#include "engine/data/type_registry.h"

void Vorn_03_01_Manager::Register(engine::TypeRegistry& registry) {
  registry.Add<Vorn_03_01_Manager>("Vorn_03_01_Manager", "BaseRoomManager")
      .Field("getLemonParam", &Vorn_03_01_Manager::getLemonParam)
      .Field("logicButton", &Vorn_03_01_Manager::logicButton, engine::FieldFlag::Required)
      .Field("getTeaCupParam", &Vorn_03_01_Manager::getTeaCupParam)
      .Field("blockedLockButton", &Vorn_03_01_Manager::blockedLockButton)
      // The items and flags its code and the hints test by name: the content check holds scenes to the
      // values of its fields, and follows its lock to the puzzle that sets the flag it reads.
      .Expects("getLemonParam.ItemType", ItemTypes::Item010)
      .Expects("getTeaCupParam.ItemType", ItemTypes::Item011)
      .Reads(LogicFlags::LogicFlag012, "logicButton")
      .PicturesFollow(LogicFlags::LogicFlag012);
}

void Vorn_03_01_Manager::OnEnable() {
  BaseRoomManager::OnEnable();
  // logicButton gets no handler here; this class just shows or hides it.
  AddClickHandler(getLemonParam.GetButton, EventButton::ClickHandler::Bind(this, &Vorn_03_01_Manager::GetLemon));
  AddClickHandler(getTeaCupParam.GetButton, EventButton::ClickHandler::Bind(this, &Vorn_03_01_Manager::GetTeaCup));
  AddClickHandler(blockedLockButton, EventButton::ClickHandler::Bind(this, &Vorn_03_01_Manager::TryBlockedLock));
}

void Vorn_03_01_Manager::UpdateScreen() {
  const bool lemon = Taken(getLemonParam.ItemType);
  const bool unlocked = FlagSet(LogicFlags::LogicFlag012);
  const bool teacup = Taken(getTeaCupParam.ItemType);
  // Tested from the last step back, since earlier conditions stay true: with the lemon taken and
  // the lock solved, getTeaCupParam.BeforeSprite wins over getLemonParam.AfterSprite.
  SetViewSprite(teacup     ? getTeaCupParam.AfterSprite
                : unlocked ? getTeaCupParam.BeforeSprite
                : lemon    ? getLemonParam.AfterSprite
                           : getLemonParam.BeforeSprite);
  SetShown(getLemonParam.GetButton, !lemon);
  // While the flag is not set, exactly one of logicButton and blockedLockButton is shown,
  // depending on the lemon; once it is set, both are gone.
  SetShown(logicButton, lemon && !unlocked);
  SetShown(getTeaCupParam.GetButton, unlocked && !teacup);
  SetShown(blockedLockButton, !lemon && !unlocked);
}

void Vorn_03_01_Manager::GetLemon(EventButton& eventButton) { ClickGetButton(getLemonParam, eventButton); }

void Vorn_03_01_Manager::GetTeaCup(EventButton& eventButton) { ClickGetButton(getTeaCupParam, eventButton); }

void Vorn_03_01_Manager::TryBlockedLock(EventButton& eventButton) { ShowRefusal(eventButton.gameObject()); }
