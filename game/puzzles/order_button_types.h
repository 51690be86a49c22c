/*
 * Gives order puzzle buttons their identities and pairs each value with its name for the engine's
 * enum traits.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/data/enum_traits.h"

// The identity of an order button; None marks an input position not entered.
enum class OrderButtonTypes : std::int32_t {
  None = 0,
  OrderButton1 = 1,
  OrderButton2 = 2,
  OrderButton3 = 3,
  OrderButton4 = 4,
  OrderButton5 = 5,
  OrderButton6 = 6,
  OrderButton7 = 7,
  OrderButton8 = 8,
  OrderButton9 = 9,
  OrderButton10 = 10,
};

template <>
struct engine::EnumTraits<OrderButtonTypes> {
  static constexpr std::string_view name = "OrderButtonTypes";
  static std::span<const EnumEntry<OrderButtonTypes>> Entries() {
    // The size is written out, so a new enumerator needs both a row here and a higher count. A
    // count above the number of rows still compiles and leaves blank entries at the end.
    static constexpr std::array<EnumEntry<OrderButtonTypes>, 11> entries{{
        {OrderButtonTypes::None, "None"},
        {OrderButtonTypes::OrderButton1, "OrderButton1"},
        {OrderButtonTypes::OrderButton2, "OrderButton2"},
        {OrderButtonTypes::OrderButton3, "OrderButton3"},
        {OrderButtonTypes::OrderButton4, "OrderButton4"},
        {OrderButtonTypes::OrderButton5, "OrderButton5"},
        {OrderButtonTypes::OrderButton6, "OrderButton6"},
        {OrderButtonTypes::OrderButton7, "OrderButton7"},
        {OrderButtonTypes::OrderButton8, "OrderButton8"},
        {OrderButtonTypes::OrderButton9, "OrderButton9"},
        {OrderButtonTypes::OrderButton10, "OrderButton10"},
    }};
    // The span only points at the array, which outlives the call because it is static.
    return entries;
  }
};
