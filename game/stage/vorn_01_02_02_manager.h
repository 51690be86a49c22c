#pragma once
#include "game/rooms/use_after_talk_manager.h"

// The character at the table. Talking offers the sugar spot (useParam, which
// takes Item001); giving the sugar always plays animeInputAnimeList, the
// order in which the sugar goes into the tea, and that order can be replayed
// until its puzzle (LogicFlag003) is solved. The teacup (useTeacupParam) can
// be given whenever it is held, talked to or not.
//
// Optional: `replayMouseButton`, a spot on the mouse itself that replays the
// order as the cup does (a player taps the one who poured), and
// `teacupBalloon`, the wish for the teacup, drawn from the sugar on until
// the teacup is given.
class Vorn_01_02_02_Manager : public UseAfterTalkManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  void UseItem(EventButton& eventButton) override;
  void OnAnimeStart() override;
  virtual void inputSuger(EventButton& eventButton);
  virtual void useTeacup(EventButton& eventButton);

  engine::Ref<EventButton> inputSugerButton;
  AnimeParameterList animeInputAnimeList;
  UseParameter useTeacupParam;
  engine::Ref<EventButton> replayMouseButton;
  engine::Ref<engine::GameObject> teacupBalloon;
};
