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

// Items and flags alike: None, fifty numbered constants from 0 (Item001 is
// 0), START as the alias of the first, and the length of the stored list.
#define ENUMERATE_NUMBERED(X, prefix, length, lengthValue) \
  X(None, -1) \
  X(prefix##001, 0) X(prefix##002, 1) X(prefix##003, 2) X(prefix##004, 3) X(prefix##005, 4) \
  X(prefix##006, 5) X(prefix##007, 6) X(prefix##008, 7) X(prefix##009, 8) X(prefix##010, 9) \
  X(prefix##011, 10) X(prefix##012, 11) X(prefix##013, 12) X(prefix##014, 13) X(prefix##015, 14) \
  X(prefix##016, 15) X(prefix##017, 16) X(prefix##018, 17) X(prefix##019, 18) X(prefix##020, 19) \
  X(prefix##021, 20) X(prefix##022, 21) X(prefix##023, 22) X(prefix##024, 23) X(prefix##025, 24) \
  X(prefix##026, 25) X(prefix##027, 26) X(prefix##028, 27) X(prefix##029, 28) X(prefix##030, 29) \
  X(prefix##031, 30) X(prefix##032, 31) X(prefix##033, 32) X(prefix##034, 33) X(prefix##035, 34) \
  X(prefix##036, 35) X(prefix##037, 36) X(prefix##038, 37) X(prefix##039, 38) X(prefix##040, 39) \
  X(prefix##041, 40) X(prefix##042, 41) X(prefix##043, 42) X(prefix##044, 43) X(prefix##045, 44) \
  X(prefix##046, 45) X(prefix##047, 46) X(prefix##048, 47) X(prefix##049, 48) X(prefix##050, 49) \
  X(START, 0) \
  X(length, lengthValue)

// MAX counts the entries of the item-state list; it is not an item.
#define ENUMERATE_ITEM_TYPES(X) ENUMERATE_NUMBERED(X, Item, MAX, 100)
MOONBAY_ENUM(ItemTypes, std::int32_t, ENUMERATE_ITEM_TYPES)

#define ENUMERATE_ITEM_STATUS(X) X(None, 0) X(Belonging, 1) X(Used, 2)
MOONBAY_ENUM(ItemStatus, std::int32_t, ENUMERATE_ITEM_STATUS)

// Max counts the entries of the flag list; it is not a flag.
#define ENUMERATE_LOGIC_FLAGS(X) ENUMERATE_NUMBERED(X, LogicFlag, Max, 200)
MOONBAY_ENUM(LogicFlags, std::int32_t, ENUMERATE_LOGIC_FLAGS)

// A flag entry may hold any 32-bit value: placement puzzles keep an ItemTypes
// value in it.
#define ENUMERATE_LOGIC_STATUS(X) X(None, 0) X(Clear, 1) X(OriginalStatus, 100)
MOONBAY_ENUM(LogicStatus, std::int32_t, ENUMERATE_LOGIC_STATUS)

// One frame of a frame animation.
struct AnimeParameter {
  engine::Sprite AnimeSprite;
  // Empty unless set. RestartSound passes an empty name on, so code that plays a frame's sound has
  // to test for a silent frame itself.
  std::string Sound;
  // A frame that is given no duration of its own keeps this value.
  float Duration = 0.7f;
};

// The frames of one animation, in order; possibly none.
using AnimeParameterList = std::vector<AnimeParameter>;

MOONBAY_ENUM_TRAITS(ItemTypes, ENUMERATE_ITEM_TYPES)
MOONBAY_ENUM_TRAITS(ItemStatus, ENUMERATE_ITEM_STATUS)
MOONBAY_ENUM_TRAITS(LogicFlags, ENUMERATE_LOGIC_FLAGS)
MOONBAY_ENUM_TRAITS(LogicStatus, ENUMERATE_LOGIC_STATUS)
