/*
 * Declares the registration of the UI components and gives TextAlign its table of names, which
 * lets the alignment be written as a word in data.
 */
#pragma once
#include <array>

#include "engine/data/enum_traits.h"
#include "engine/ui/ui.h"

namespace engine {

class TypeRegistry;

// Registers Image, Text, Button and CanvasGroup for scenes.
void RegisterUiTypes(TypeRegistry& registry);

template <>
struct EnumTraits<TextAlign> {
  static constexpr std::string_view name = "TextAlign";
  static std::span<const EnumEntry<TextAlign>> Entries() {
    // Static storage keeps the returned span valid after the call. A new TextAlign value needs a
    // row here and a larger array size.
    static constexpr std::array<EnumEntry<TextAlign>, 9> entries{{
        {TextAlign::UpperLeft, "UpperLeft"},     {TextAlign::UpperCenter, "UpperCenter"},
        {TextAlign::UpperRight, "UpperRight"},   {TextAlign::MiddleLeft, "MiddleLeft"},
        {TextAlign::MiddleCenter, "MiddleCenter"}, {TextAlign::MiddleRight, "MiddleRight"},
        {TextAlign::LowerLeft, "LowerLeft"},     {TextAlign::LowerCenter, "LowerCenter"},
        {TextAlign::LowerRight, "LowerRight"},
    }};
    return entries;
  }
};

}  // namespace engine
