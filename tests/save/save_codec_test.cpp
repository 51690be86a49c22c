/*
 * Pins down the text form of saved values by encoding a value, decoding the text and comparing,
 * and by feeding the decoders malformed text, which must give nullopt. The tests share no state,
 * so their order does not matter. The enum test needs a traits specialisation, which has to be
 * declared outside the anonymous namespace and before its first use; that is why the namespace
 * closes and opens again around it.
 */
#include "engine/save/save_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace {

using engine::SaveCodec;

TEST(SaveCodecBool, EncodesAsOneAndZeroAndAcceptsNothingElse) {
  EXPECT_EQ(SaveCodec<bool>::Encode(true), "1");
  EXPECT_EQ(SaveCodec<bool>::Encode(false), "0");
  EXPECT_EQ(SaveCodec<bool>::Decode("1"), true);
  EXPECT_EQ(SaveCodec<bool>::Decode("0"), false);
  for (const char* bad : {"", "true", "false", "01", "10", " 1", "1 ", "2", "-0"})
    EXPECT_EQ(SaveCodec<bool>::Decode(bad), std::nullopt) << '"' << bad << '"';
}

TEST(SaveCodecInt, RoundTripsTheWholeRange) {
  using Limits = std::numeric_limits<std::int32_t>;
  // Limits::min() is -2147483648, whose magnitude does not fit in an int32, so reading the digits
  // first and negating afterwards would fail on it.
  for (std::int32_t v : {0, 1, -1, 42, -1000000, Limits::max(), Limits::min()})
    EXPECT_EQ(SaveCodec<std::int32_t>::Decode(SaveCodec<std::int32_t>::Encode(v)), v) << v;
}

TEST(SaveCodecInt, RejectsOutOfRangeAndPartialText) {
  // 2147483648 is one above the maximum and -2147483649 one below the minimum; the twenty-digit
  // number does not fit in 64 bits either.
  for (const char* bad : {"", "-", "+1", " 1", "1 ", "1.0", "1e3", "0x10", "12abc", "abc", "--1", "1,2",
                          "2147483648", "-2147483649", "99999999999999999999"})
    EXPECT_EQ(SaveCodec<std::int32_t>::Decode(bad), std::nullopt) << '"' << bad << '"';
}

TEST(SaveCodecFloat, RoundTripsBitForBit) {
  using Limits = std::numeric_limits<float>;
  for (float v : {0.0f, -0.0f, 0.1f, -2.5f, 1.0f / 3.0f, 16777216.0f, 3.14159274f, Limits::min(),
                  Limits::denorm_min(), Limits::max(), Limits::lowest(), Limits::epsilon(),
                  Limits::infinity(), -Limits::infinity()}) {
    const std::string text = SaveCodec<float>::Encode(v);
    auto back = SaveCodec<float>::Decode(text);
    ASSERT_TRUE(back.has_value()) << text;
    // Compares bytes because == holds for 0.0f and -0.0f, so a lost sign would go unnoticed.
    EXPECT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << text;
  }
  auto nan = SaveCodec<float>::Decode(SaveCodec<float>::Encode(Limits::quiet_NaN()));
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(SaveCodecFloat, RejectsMalformedAndOutOfRangeText) {
  // 1e39 is above the largest float, about 3.4e38, and must be refused instead of turning into
  // infinity, although infinity itself round-trips.
  for (const char* bad : {"", " 1", "1 ", "+1", "1,5", "1.5f", "0x1p3", "1e", "abc", "1e39", "-1e39", "1..2"})
    EXPECT_EQ(SaveCodec<float>::Decode(bad), std::nullopt) << '"' << bad << '"';
}

TEST(SaveCodecIntList, RoundTripsIncludingEmptyList) {
  using Limits = std::numeric_limits<std::int32_t>;
  const std::vector<std::vector<std::int32_t>> lists{{}, {0}, {-5}, {1, -2, 3}, {Limits::min(), 0, Limits::max()}};
  for (const auto& list : lists) EXPECT_EQ(engine::DecodeIntList(engine::EncodeIntList(list)), list);
  EXPECT_EQ(engine::EncodeIntList({1, -2, 3}), "1,-2,3");
  EXPECT_EQ(engine::EncodeIntList({}), "");
}

TEST(SaveCodecIntList, RejectsMalformedLists) {
  for (const char* bad : {",", "1,", ",1", "1,,2", "1, 2", " 1", "1;2", "1,a", "1,2147483648", "1,+2", "[1,2]"})
    EXPECT_EQ(engine::DecodeIntList(bad), std::nullopt) << '"' << bad << '"';
}

enum class Door : std::int32_t { Closed = 0, Open = 1, Locked = -7 };

}  // namespace

template <>
struct engine::EnumTraits<Door> {
  static constexpr std::string_view name = "Door";
  static std::span<const EnumEntry<Door>> Entries() {
    // Static storage keeps the array alive after the return, as the span only points at it.
    static constexpr EnumEntry<Door> entries[] = {{Door::Closed, "Closed"}, {Door::Open, "Open"}, {Door::Locked, "Locked"}};
    return entries;
  }
};

namespace {

TEST(SaveCodecEnum, ListsOfEnumsCarryTheEnumNameAndRoundTrip) {
  using ListCodec = SaveCodec<std::vector<Door>>;
  EXPECT_EQ(SaveCodec<Door>::Tag(), "Door");
  EXPECT_EQ(ListCodec::Tag(), "list<Door>");
  const std::vector<Door> doors{Door::Locked, Door::Open, Door::Closed};
  EXPECT_EQ(ListCodec::Decode(ListCodec::Encode(doors)), doors);
  EXPECT_EQ(SaveCodec<Door>::Decode(SaveCodec<Door>::Encode(Door::Locked)), Door::Locked);
  // An enum's payload is its number, so an entry's name is malformed text.
  EXPECT_EQ(SaveCodec<Door>::Decode("Open"), std::nullopt);
  EXPECT_EQ(ListCodec::Decode("1,x"), std::nullopt);
}

}  // namespace
