/*
 * Maps each supported value type to a type tag and a text payload, and back. The primary template
 * has no definition, so saving a type without a specialization fails to compile. Enums borrow the
 * 32-bit integer codec and vectors the shared integer-list functions, so both end up as decimal
 * text, and only the tag tells them apart from plain numbers.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/data/enum_traits.h"

namespace engine {

// How a C++ value type is tagged and encoded in the save store. The tag makes
// a value readable only as the type it was saved with.
template <typename T, typename = void>
struct SaveCodec;

template <>
struct SaveCodec<bool> {
  static std::string Tag() { return "bool"; }
  static std::string Encode(bool v) { return v ? "1" : "0"; }
  static std::optional<bool> Decode(const std::string& s);
};

template <>
struct SaveCodec<std::int32_t> {
  static std::string Tag() { return "int"; }
  static std::string Encode(std::int32_t v) { return std::to_string(v); }
  static std::optional<std::int32_t> Decode(const std::string& s);
};

template <>
struct SaveCodec<float> {
  static std::string Tag() { return "float"; }
  static std::string Encode(float v);
  static std::optional<float> Decode(const std::string& s);
};

template <>
struct SaveCodec<std::string> {
  static std::string Tag() { return "string"; }
  static std::string Encode(const std::string& v) { return v; }
  // Any text is a valid string, so this always holds a value, even for an empty payload.
  static std::optional<std::string> Decode(const std::string& s) { return s; }
};

// Lists of 32-bit values: comma-separated decimal numbers.
std::string EncodeIntList(const std::vector<std::int32_t>& values);
std::optional<std::vector<std::int32_t>> DecodeIntList(const std::string& s);

template <typename E>
struct SaveCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Tag() { return std::string(EnumTraits<E>::name); }
  // The payload is the enumerator's number: one equal to 3 is stored as "3", so renumbering an
  // enum changes what existing saves mean.
  static std::string Encode(E v) { return std::to_string(static_cast<std::int32_t>(v)); }
  static std::optional<E> Decode(const std::string& s) {
    auto v = SaveCodec<std::int32_t>::Decode(s);
    if (!v) return std::nullopt;
    return static_cast<E>(*v);
  }
};

template <typename T>
struct SaveCodec<std::vector<T>> {
  // Built from the element's tag, so a vector of std::int32_t gets "list<int>".
  static std::string Tag() { return "list<" + SaveCodec<T>::Tag() + ">"; }
  static std::string Encode(const std::vector<T>& values) {
    std::vector<std::int32_t> ints;
    ints.reserve(values.size());
    for (const T& v : values) ints.push_back(static_cast<std::int32_t>(v));
    return EncodeIntList(ints);
  }
  static std::optional<std::vector<T>> Decode(const std::string& s) {
    auto ints = DecodeIntList(s);
    // A list that fails to decode yields nothing, never a partial vector.
    if (!ints) return std::nullopt;
    std::vector<T> out;
    out.reserve(ints->size());
    for (std::int32_t v : *ints) out.push_back(static_cast<T>(v));
    return out;
  }
};

}  // namespace engine
