#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"
#include "game/rooms/event_button.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// The records that configure the spots of a view, set per spot in the scene.
// Item and flag fields without a stated default start at their zero value
// (Item001, LogicFlag001), like every other unset field.

// A spot where an item is picked up.
struct GetParameter {
  ItemTypes ItemType = ItemTypes::Item001;
  engine::Sprite BeforeSprite;  // the view while the item is still there
  engine::Sprite AfterSprite;   // the view once it has been taken
  engine::Ref<EventButton> GetButton;
  AnimeParameterList AnimeParamList;
};

// A spot where the selected item is used.
struct UseParameter {
  ItemTypes ItemType = ItemTypes::Item001;
  engine::Sprite BeforeSprite;
  engine::Sprite AfterSprite;
  engine::Ref<EventButton> UseButton;
  bool RemoveItem = true;
  LogicFlags UsedFlag = LogicFlags::None;        // None: the item's own status tells the use
  ItemTypes ItemGotAfterUsed = ItemTypes::None;  // None: the use gives nothing
  AnimeParameterList AnimeParamList;
};

// A picture that follows a flag.
struct FlagParameter {
  LogicFlags LogicFlag = LogicFlags::LogicFlag001;
  engine::Sprite BeforeSprite;  // while the flag is not Clear
  engine::Sprite AfterSprite;   // once it is
};

// One plate of a placement puzzle. The stored status of SortLogicFlag holds
// the ItemTypes value of the item lying on the plate (0: empty).
struct SortParameter {
  engine::Ref<EventButton> SortButton;
  engine::Ref<engine::Image> ItemImage;
  std::vector<engine::Sprite> ItemSprites;  // [j]: how answers[j] looks on this plate
  LogicFlags SortLogicFlag = LogicFlags::LogicFlag001;
};

void RegisterRoomParameters(engine::TypeRegistry& registry);
