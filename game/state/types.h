/*
 * Gives the game's progress its vocabulary: numbered items and flags, the states their entries can
 * hold, and the frames of an animation. Each enumeration is paired with an EnumTraits
 * specialisation that lists its enumerators beside their names, which lets generic code match text
 * with values. The enum and its table are separate lists that nothing here ties together, so a new
 * enumerator needs an edit in both, and the table's array size has to grow with it.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/data/enum_traits.h"
#include "engine/ui/sprite.h"

// The shared enumerations of the game's progress. Their numbers are the
// indices of the stored lists, so they never change.

enum class ItemTypes : std::int32_t {
  // Minus one, because 0 is already an item. A value-initialised ItemTypes is therefore Item001
  // and not None, so "no item" has to be set explicitly, and None has to be tested for before the
  // value is used as an index.
  None = -1,
  // START and Item001 are the same value, so a switch cannot have a case for both. Counting from 0
  // puts each number one below the one in the name: Item022 is 21.
  START = 0,
  Item001 = 0,
  Item002 = 1,
  Item003 = 2,
  Item004 = 3,
  Item005 = 4,
  Item006 = 5,
  Item007 = 6,
  Item008 = 7,
  Item009 = 8,
  Item010 = 9,
  Item011 = 10,
  Item012 = 11,
  Item013 = 12,
  Item014 = 13,
  Item015 = 14,
  Item016 = 15,
  Item017 = 16,
  Item018 = 17,
  Item019 = 18,
  Item020 = 19,
  Item021 = 20,
  Item022 = 21,
  Item023 = 22,
  Item024 = 23,
  Item025 = 24,
  Item026 = 25,
  Item027 = 26,
  Item028 = 27,
  Item029 = 28,
  Item030 = 29,
  Item031 = 30,
  Item032 = 31,
  Item033 = 32,
  Item034 = 33,
  Item035 = 34,
  Item036 = 35,
  Item037 = 36,
  Item038 = 37,
  Item039 = 38,
  Item040 = 39,
  Item041 = 40,
  Item042 = 41,
  Item043 = 42,
  Item044 = 43,
  Item045 = 44,
  Item046 = 45,
  Item047 = 46,
  Item048 = 47,
  Item049 = 48,
  Item050 = 49,
  // The list is longer than the set of named items: indices 50 to 99 have no enumerator, so a
  // further item can take 50 without changing the list's length.
  MAX = 100,  // entries of the item-state list, not an item
};

// None is 0, so a value-initialised status is None, unlike an ItemTypes, where 0 names an item.
enum class ItemStatus : std::int32_t { None = 0, Belonging = 1, Used = 2 };

// Numbered like ItemTypes, with -1 for no flag and the first flag on 0: LogicFlag008 is 7. The
// same number means different things in the two enumerations, and the scoped enums keep one from
// being passed for the other without a cast.
enum class LogicFlags : std::int32_t {
  None = -1,
  START = 0,
  LogicFlag001 = 0,
  LogicFlag002 = 1,
  LogicFlag003 = 2,
  LogicFlag004 = 3,
  LogicFlag005 = 4,
  LogicFlag006 = 5,
  LogicFlag007 = 6,
  LogicFlag008 = 7,
  LogicFlag009 = 8,
  LogicFlag010 = 9,
  LogicFlag011 = 10,
  LogicFlag012 = 11,
  LogicFlag013 = 12,
  LogicFlag014 = 13,
  LogicFlag015 = 14,
  LogicFlag016 = 15,
  LogicFlag017 = 16,
  LogicFlag018 = 17,
  LogicFlag019 = 18,
  LogicFlag020 = 19,
  LogicFlag021 = 20,
  LogicFlag022 = 21,
  LogicFlag023 = 22,
  LogicFlag024 = 23,
  LogicFlag025 = 24,
  LogicFlag026 = 25,
  LogicFlag027 = 26,
  LogicFlag028 = 27,
  LogicFlag029 = 28,
  LogicFlag030 = 29,
  LogicFlag031 = 30,
  LogicFlag032 = 31,
  LogicFlag033 = 32,
  LogicFlag034 = 33,
  LogicFlag035 = 34,
  LogicFlag036 = 35,
  LogicFlag037 = 36,
  LogicFlag038 = 37,
  LogicFlag039 = 38,
  LogicFlag040 = 39,
  LogicFlag041 = 40,
  LogicFlag042 = 41,
  LogicFlag043 = 42,
  LogicFlag044 = 43,
  LogicFlag045 = 44,
  LogicFlag046 = 45,
  LogicFlag047 = 46,
  LogicFlag048 = 47,
  LogicFlag049 = 48,
  LogicFlag050 = 49,
  // Spelled Max here but MAX in ItemTypes; the name table below repeats this spelling, so text
  // that names it has to match the right one.
  Max = 200,  // entries of the flag list, not a flag
};

// A flag entry may hold any 32-bit value: placement puzzles keep an ItemTypes
// value in it.
enum class LogicStatus : std::int32_t { None = 0, Clear = 1, OriginalStatus = 100 };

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

// The specialisation must be visible before anything uses the traits of ItemTypes, which is why it
// stands beside the enum in the same header. The names are the exact spelling of the enumerators,
// so renaming one here changes what text has to say.
template <>
struct engine::EnumTraits<ItemTypes> {
  static constexpr std::string_view name = "ItemTypes";
  static std::span<const EnumEntry<ItemTypes>> Entries() {
    // The size is None, fifty items, START and MAX: 1 + 50 + 2 = 53. One initialiser too many
    // fails to compile, but one too few can leave an unnamed entry at the end. START shares the
    // value 0 with Item001 and stands after it, so a front-to-back search by value meets Item001
    // first.
    static constexpr std::array<EnumEntry<ItemTypes>, 53> entries{{
        {ItemTypes::None, "None"},
        {ItemTypes::Item001, "Item001"},
        {ItemTypes::Item002, "Item002"},
        {ItemTypes::Item003, "Item003"},
        {ItemTypes::Item004, "Item004"},
        {ItemTypes::Item005, "Item005"},
        {ItemTypes::Item006, "Item006"},
        {ItemTypes::Item007, "Item007"},
        {ItemTypes::Item008, "Item008"},
        {ItemTypes::Item009, "Item009"},
        {ItemTypes::Item010, "Item010"},
        {ItemTypes::Item011, "Item011"},
        {ItemTypes::Item012, "Item012"},
        {ItemTypes::Item013, "Item013"},
        {ItemTypes::Item014, "Item014"},
        {ItemTypes::Item015, "Item015"},
        {ItemTypes::Item016, "Item016"},
        {ItemTypes::Item017, "Item017"},
        {ItemTypes::Item018, "Item018"},
        {ItemTypes::Item019, "Item019"},
        {ItemTypes::Item020, "Item020"},
        {ItemTypes::Item021, "Item021"},
        {ItemTypes::Item022, "Item022"},
        {ItemTypes::Item023, "Item023"},
        {ItemTypes::Item024, "Item024"},
        {ItemTypes::Item025, "Item025"},
        {ItemTypes::Item026, "Item026"},
        {ItemTypes::Item027, "Item027"},
        {ItemTypes::Item028, "Item028"},
        {ItemTypes::Item029, "Item029"},
        {ItemTypes::Item030, "Item030"},
        {ItemTypes::Item031, "Item031"},
        {ItemTypes::Item032, "Item032"},
        {ItemTypes::Item033, "Item033"},
        {ItemTypes::Item034, "Item034"},
        {ItemTypes::Item035, "Item035"},
        {ItemTypes::Item036, "Item036"},
        {ItemTypes::Item037, "Item037"},
        {ItemTypes::Item038, "Item038"},
        {ItemTypes::Item039, "Item039"},
        {ItemTypes::Item040, "Item040"},
        {ItemTypes::Item041, "Item041"},
        {ItemTypes::Item042, "Item042"},
        {ItemTypes::Item043, "Item043"},
        {ItemTypes::Item044, "Item044"},
        {ItemTypes::Item045, "Item045"},
        {ItemTypes::Item046, "Item046"},
        {ItemTypes::Item047, "Item047"},
        {ItemTypes::Item048, "Item048"},
        {ItemTypes::Item049, "Item049"},
        {ItemTypes::Item050, "Item050"},
        {ItemTypes::START, "START"},
        {ItemTypes::MAX, "MAX"},
    }};
    // The span does not own the entries; it stays valid after the return because the array is
    // static.
    return entries;
  }
};

template <>
struct engine::EnumTraits<ItemStatus> {
  static constexpr std::string_view name = "ItemStatus";
  static std::span<const EnumEntry<ItemStatus>> Entries() {
    // Every status is listed, so a fourth one means raising this size too.
    static constexpr std::array<EnumEntry<ItemStatus>, 3> entries{{
        {ItemStatus::None, "None"}, {ItemStatus::Belonging, "Belonging"}, {ItemStatus::Used, "Used"},
    }};
    return entries;
  }
};

template <>
struct engine::EnumTraits<LogicFlags> {
  static constexpr std::string_view name = "LogicFlags";
  static std::span<const EnumEntry<LogicFlags>> Entries() {
    // Counted as for the items: None, fifty flags, START and Max make 53. START again comes after
    // the flag whose value it shares, so 0 is met first as LogicFlag001.
    static constexpr std::array<EnumEntry<LogicFlags>, 53> entries{{
        {LogicFlags::None, "None"},
        {LogicFlags::LogicFlag001, "LogicFlag001"},
        {LogicFlags::LogicFlag002, "LogicFlag002"},
        {LogicFlags::LogicFlag003, "LogicFlag003"},
        {LogicFlags::LogicFlag004, "LogicFlag004"},
        {LogicFlags::LogicFlag005, "LogicFlag005"},
        {LogicFlags::LogicFlag006, "LogicFlag006"},
        {LogicFlags::LogicFlag007, "LogicFlag007"},
        {LogicFlags::LogicFlag008, "LogicFlag008"},
        {LogicFlags::LogicFlag009, "LogicFlag009"},
        {LogicFlags::LogicFlag010, "LogicFlag010"},
        {LogicFlags::LogicFlag011, "LogicFlag011"},
        {LogicFlags::LogicFlag012, "LogicFlag012"},
        {LogicFlags::LogicFlag013, "LogicFlag013"},
        {LogicFlags::LogicFlag014, "LogicFlag014"},
        {LogicFlags::LogicFlag015, "LogicFlag015"},
        {LogicFlags::LogicFlag016, "LogicFlag016"},
        {LogicFlags::LogicFlag017, "LogicFlag017"},
        {LogicFlags::LogicFlag018, "LogicFlag018"},
        {LogicFlags::LogicFlag019, "LogicFlag019"},
        {LogicFlags::LogicFlag020, "LogicFlag020"},
        {LogicFlags::LogicFlag021, "LogicFlag021"},
        {LogicFlags::LogicFlag022, "LogicFlag022"},
        {LogicFlags::LogicFlag023, "LogicFlag023"},
        {LogicFlags::LogicFlag024, "LogicFlag024"},
        {LogicFlags::LogicFlag025, "LogicFlag025"},
        {LogicFlags::LogicFlag026, "LogicFlag026"},
        {LogicFlags::LogicFlag027, "LogicFlag027"},
        {LogicFlags::LogicFlag028, "LogicFlag028"},
        {LogicFlags::LogicFlag029, "LogicFlag029"},
        {LogicFlags::LogicFlag030, "LogicFlag030"},
        {LogicFlags::LogicFlag031, "LogicFlag031"},
        {LogicFlags::LogicFlag032, "LogicFlag032"},
        {LogicFlags::LogicFlag033, "LogicFlag033"},
        {LogicFlags::LogicFlag034, "LogicFlag034"},
        {LogicFlags::LogicFlag035, "LogicFlag035"},
        {LogicFlags::LogicFlag036, "LogicFlag036"},
        {LogicFlags::LogicFlag037, "LogicFlag037"},
        {LogicFlags::LogicFlag038, "LogicFlag038"},
        {LogicFlags::LogicFlag039, "LogicFlag039"},
        {LogicFlags::LogicFlag040, "LogicFlag040"},
        {LogicFlags::LogicFlag041, "LogicFlag041"},
        {LogicFlags::LogicFlag042, "LogicFlag042"},
        {LogicFlags::LogicFlag043, "LogicFlag043"},
        {LogicFlags::LogicFlag044, "LogicFlag044"},
        {LogicFlags::LogicFlag045, "LogicFlag045"},
        {LogicFlags::LogicFlag046, "LogicFlag046"},
        {LogicFlags::LogicFlag047, "LogicFlag047"},
        {LogicFlags::LogicFlag048, "LogicFlag048"},
        {LogicFlags::LogicFlag049, "LogicFlag049"},
        {LogicFlags::LogicFlag050, "LogicFlag050"},
        {LogicFlags::START, "START"},
        {LogicFlags::Max, "Max"},
    }};
    return entries;
  }
};

// Only the named states are listed. An entry that holds an item number can match one by chance,
// since 1 is both Clear and Item002, so a name found here does not prove that the entry is a plain
// status.
template <>
struct engine::EnumTraits<LogicStatus> {
  static constexpr std::string_view name = "LogicStatus";
  static std::span<const EnumEntry<LogicStatus>> Entries() {
    // OriginalStatus has the value 100 but is the third entry: the position in this table is not
    // the value.
    static constexpr std::array<EnumEntry<LogicStatus>, 3> entries{{
        {LogicStatus::None, "None"}, {LogicStatus::Clear, "Clear"}, {LogicStatus::OriginalStatus, "OriginalStatus"},
    }};
    return entries;
  }
};
