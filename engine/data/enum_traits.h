#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// Specialised once per enumeration that scenes or saves name:
//   template <> struct EnumTraits<Directions> {
//     static constexpr std::string_view name = "Directions";
//     static std::span<const EnumEntry<Directions>> Entries();
//   };
// Entries lists every name with its value; several names may share a value
// (the first one is the canonical spelling).
template <typename E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <typename E>
struct EnumTraits;

template <typename E, typename = void>
struct HasEnumTraits : std::false_type {};
template <typename E>
struct HasEnumTraits<E, std::void_t<decltype(EnumTraits<E>::name)>> : std::true_type {};

template <typename E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumTraits<E>::Entries())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// The canonical name, or the number when the value has none (flag lists hold
// arbitrary values).
template <typename E>
std::string EnumName(E value) {
  for (const auto& entry : EnumTraits<E>::Entries())
    if (entry.value == value) return std::string(entry.name);
  return std::to_string(static_cast<long long>(value));
}

}  // namespace engine

// An enumeration and its EnumTraits from one list, so that a constant and its
// name cannot drift apart. The list is a macro taking X, with X(Name, number)
// per constant:
//   #define ENUMERATE_ITEM_STATUS(X) X(None, 0) X(Belonging, 1) X(Used, 2)
//   MOONBAY_ENUM(ItemStatus, std::int32_t, ENUMERATE_ITEM_STATUS)
//   MOONBAY_ENUM_TRAITS(ItemStatus, ENUMERATE_ITEM_STATUS)  // at global scope
// The names keep the list's order, so of two names for one number the first
// is the canonical one.
#define MOONBAY_ENUM_CONSTANT(name, number) name = number,
#define MOONBAY_ENUM_ENTRY(name, number) {Enum::name, #name},
#define MOONBAY_ENUM(Type, Underlying, LIST) enum class Type : Underlying { LIST(MOONBAY_ENUM_CONSTANT) };
#define MOONBAY_ENUM_TRAITS(Type, LIST)                                        \
  template <>                                                                  \
  struct engine::EnumTraits<Type> {                                            \
    using Enum = Type;                                                         \
    static constexpr std::string_view name = #Type;                            \
    static std::span<const EnumEntry<Type>> Entries() {                        \
      static constexpr EnumEntry<Type> entries[] = {LIST(MOONBAY_ENUM_ENTRY)}; \
      return entries;                                                          \
    }                                                                          \
  };
