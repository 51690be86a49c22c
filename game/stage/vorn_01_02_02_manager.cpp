/*
 * Adds to the talk-then-give flow of its base a sugar animation that can be replayed and a second
 * gift, the teacup. The base's activation and redraw run first, and this class then sets its own
 * spots from the used items and LogicFlag003. Giving the sugar and replaying it play the same
 * list.
 */
#include "game/stage/vorn_01_02_02_manager.h"

#include "engine/data/type_registry.h"

void Vorn_01_02_02_Manager::Register(engine::TypeRegistry& registry) {
  // useParam is a field of the base, yet its item is pinned here because this class's replay and
  // balloon depend on it.
  registry.Add<Vorn_01_02_02_Manager>("Vorn_01_02_02_Manager", "UseAfterTalkManager")
      .Field("inputSugerButton", &Vorn_01_02_02_Manager::inputSugerButton, engine::FieldFlag::Required)
      .Field("animeInputAnimeList", &Vorn_01_02_02_Manager::animeInputAnimeList)
      .Field("useTeacupParam", &Vorn_01_02_02_Manager::useTeacupParam)
      .Field("replayMouseButton", &Vorn_01_02_02_Manager::replayMouseButton)
      .Field("teacupBalloon", &Vorn_01_02_02_Manager::teacupBalloon)
      // The items and flags its code and the hints test by name; the content check holds scenes to them.
      .Expects("useParam.ItemType", ItemTypes::Item001)
      .Expects("useTeacupParam.ItemType", ItemTypes::Item011)
      .Expects("useTeacupParam.ItemGotAfterUsed", ItemTypes::Item013);
}

void Vorn_01_02_02_Manager::OnEnable() {
  UseAfterTalkManager::OnEnable();
  AddClickHandler(inputSugerButton, EventButton::ClickHandler::Bind(this, &Vorn_01_02_02_Manager::inputSuger));
  AddClickHandler(replayMouseButton, EventButton::ClickHandler::Bind(this, &Vorn_01_02_02_Manager::inputSuger));
  AddClickHandler(useTeacupParam.UseButton, EventButton::ClickHandler::Bind(this, &Vorn_01_02_02_Manager::useTeacup));
}

void Vorn_01_02_02_Manager::UpdateScreen() {
  UseAfterTalkManager::UpdateScreen();
  const bool sugar = WasItemUsed(useParam);
  const bool replay = sugar && !FlagSet(LogicFlags::LogicFlag003);
  SetShown(inputSugerButton, replay);
  SetShown(replayMouseButton, replay);
  // This spot does not look at the sugar, while the balloon below does: a teacup held before the
  // sugar is given can be handed over with no balloon drawn.
  SetShown(useTeacupParam.UseButton, Taken(useTeacupParam.ItemType) && !WasItemUsed(useTeacupParam));
  SetShown(teacupBalloon, sugar && !WasItemUsed(useTeacupParam));
}

void Vorn_01_02_02_Manager::OnAnimeStart() {
  UseAfterTalkManager::OnAnimeStart();
  // Hidden so that the wish does not stay over the animation; the next UpdateScreen decides again
  // whether it is drawn.
  SetShown(teacupBalloon, false);
}

// Whatever list the scene set on the sugar spot, the sugar order is what plays.
void Vorn_01_02_02_Manager::UseItem(EventButton& eventButton) {
  // The list has to be replaced before the click is passed on, because ClickUseButton is handed
  // useParam as it stands.
  useParam.AnimeParamList = animeInputAnimeList;
  ClickUseButton(useParam, eventButton);
}

void Vorn_01_02_02_Manager::inputSuger(EventButton& eventButton) {
  // A replay bypasses ClickUseButton, as no item is given, so the click sound is played here.
  PlayClickSound(eventButton);
  StartAnimation(animeInputAnimeList);
}

void Vorn_01_02_02_Manager::useTeacup(EventButton& eventButton) { ClickUseButton(useTeacupParam, eventButton); }
