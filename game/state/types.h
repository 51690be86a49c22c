#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/data/enum_traits.h"
#include "engine/ui/sprite.h"

// The shared enumerations of the game's progress. Their numbers are the
// indices of the stored lists, so they never change.

// Each list makes the enumeration and its table of names (EnumTraits); a
// name that shares a number with an earlier one is an alias (START).

// MAX counts the entries of the item-state list; it is not an item.
#define ENUMERATE_ITEM_TYPES(X) \
  X(None, -1) \
  X(Item001, 0) \
  X(Item002, 1) \
  X(Item003, 2) \
  X(Item004, 3) \
  X(Item005, 4) \
  X(Item006, 5) \
  X(Item007, 6) \
  X(Item008, 7) \
  X(Item009, 8) \
  X(Item010, 9) \
  X(Item011, 10) \
  X(Item012, 11) \
  X(Item013, 12) \
  X(Item014, 13) \
  X(Item015, 14) \
  X(Item016, 15) \
  X(Item017, 16) \
  X(Item018, 17) \
  X(Item019, 18) \
  X(Item020, 19) \
  X(Item021, 20) \
  X(Item022, 21) \
  X(Item023, 22) \
  X(Item024, 23) \
  X(Item025, 24) \
  X(Item026, 25) \
  X(Item027, 26) \
  X(Item028, 27) \
  X(Item029, 28) \
  X(Item030, 29) \
  X(Item031, 30) \
  X(Item032, 31) \
  X(Item033, 32) \
  X(Item034, 33) \
  X(Item035, 34) \
  X(Item036, 35) \
  X(Item037, 36) \
  X(Item038, 37) \
  X(Item039, 38) \
  X(Item040, 39) \
  X(Item041, 40) \
  X(Item042, 41) \
  X(Item043, 42) \
  X(Item044, 43) \
  X(Item045, 44) \
  X(Item046, 45) \
  X(Item047, 46) \
  X(Item048, 47) \
  X(Item049, 48) \
  X(Item050, 49) \
  X(START, 0) \
  X(MAX, 100)
MOONBAY_ENUM(ItemTypes, std::int32_t, ENUMERATE_ITEM_TYPES)

#define ENUMERATE_ITEM_STATUS(X) X(None, 0) X(Belonging, 1) X(Used, 2)
MOONBAY_ENUM(ItemStatus, std::int32_t, ENUMERATE_ITEM_STATUS)

// Max counts the entries of the flag list; it is not a flag.
#define ENUMERATE_LOGIC_FLAGS(X) \
  X(None, -1) \
  X(LogicFlag001, 0) \
  X(LogicFlag002, 1) \
  X(LogicFlag003, 2) \
  X(LogicFlag004, 3) \
  X(LogicFlag005, 4) \
  X(LogicFlag006, 5) \
  X(LogicFlag007, 6) \
  X(LogicFlag008, 7) \
  X(LogicFlag009, 8) \
  X(LogicFlag010, 9) \
  X(LogicFlag011, 10) \
  X(LogicFlag012, 11) \
  X(LogicFlag013, 12) \
  X(LogicFlag014, 13) \
  X(LogicFlag015, 14) \
  X(LogicFlag016, 15) \
  X(LogicFlag017, 16) \
  X(LogicFlag018, 17) \
  X(LogicFlag019, 18) \
  X(LogicFlag020, 19) \
  X(LogicFlag021, 20) \
  X(LogicFlag022, 21) \
  X(LogicFlag023, 22) \
  X(LogicFlag024, 23) \
  X(LogicFlag025, 24) \
  X(LogicFlag026, 25) \
  X(LogicFlag027, 26) \
  X(LogicFlag028, 27) \
  X(LogicFlag029, 28) \
  X(LogicFlag030, 29) \
  X(LogicFlag031, 30) \
  X(LogicFlag032, 31) \
  X(LogicFlag033, 32) \
  X(LogicFlag034, 33) \
  X(LogicFlag035, 34) \
  X(LogicFlag036, 35) \
  X(LogicFlag037, 36) \
  X(LogicFlag038, 37) \
  X(LogicFlag039, 38) \
  X(LogicFlag040, 39) \
  X(LogicFlag041, 40) \
  X(LogicFlag042, 41) \
  X(LogicFlag043, 42) \
  X(LogicFlag044, 43) \
  X(LogicFlag045, 44) \
  X(LogicFlag046, 45) \
  X(LogicFlag047, 46) \
  X(LogicFlag048, 47) \
  X(LogicFlag049, 48) \
  X(LogicFlag050, 49) \
  X(START, 0) \
  X(Max, 200)
MOONBAY_ENUM(LogicFlags, std::int32_t, ENUMERATE_LOGIC_FLAGS)

// A flag entry may hold any 32-bit value: placement puzzles keep an ItemTypes
// value in it.
#define ENUMERATE_LOGIC_STATUS(X) X(None, 0) X(Clear, 1) X(OriginalStatus, 100)
MOONBAY_ENUM(LogicStatus, std::int32_t, ENUMERATE_LOGIC_STATUS)

// One frame of a frame animation.
struct AnimeParameter {
  engine::Sprite AnimeSprite;
  std::string Sound;
  float Duration = 0.7f;
};

// The frames of one animation, in order; possibly none.
using AnimeParameterList = std::vector<AnimeParameter>;

MOONBAY_ENUM_TRAITS(ItemTypes, ENUMERATE_ITEM_TYPES)
MOONBAY_ENUM_TRAITS(ItemStatus, ENUMERATE_ITEM_STATUS)
MOONBAY_ENUM_TRAITS(LogicFlags, ENUMERATE_LOGIC_FLAGS)
MOONBAY_ENUM_TRAITS(LogicStatus, ENUMERATE_LOGIC_STATUS)
