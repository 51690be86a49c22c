#include <gtest/gtest.h>

#include <cstdio>

#include "game/state/types.h"

namespace {

std::string Numbered(const char* prefix, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%03d", prefix, n);
  return name;
}

// Scenes and saves spell the constants by name: each name reads as its
// number and back, and an alias reads as its number but is never written.
TEST(StateTypeNames, EveryConstantReadsAsItsNumberAndAnAliasIsNeverWritten) {
  for (int n = 1; n <= 50; ++n) {
    const auto item = engine::EnumFromName<ItemTypes>(Numbered("Item", n));
    const auto flag = engine::EnumFromName<LogicFlags>(Numbered("LogicFlag", n));
    ASSERT_TRUE(item && flag) << n;
    EXPECT_EQ(static_cast<int>(*item), n - 1);
    EXPECT_EQ(static_cast<int>(*flag), n - 1);
    EXPECT_EQ(engine::EnumName(*item), Numbered("Item", n));
    EXPECT_EQ(engine::EnumName(*flag), Numbered("LogicFlag", n));
  }
  EXPECT_EQ(engine::EnumName(ItemTypes::START), "Item001");
  EXPECT_EQ(engine::EnumFromName<LogicFlags>("START"), LogicFlags::LogicFlag001);
  EXPECT_EQ(static_cast<int>(ItemTypes::MAX), 100);
  EXPECT_EQ(static_cast<int>(LogicFlags::Max), 200);
  EXPECT_EQ(engine::EnumName(LogicStatus::OriginalStatus), "OriginalStatus");
  EXPECT_EQ(engine::EnumFromName<ItemStatus>("Used"), ItemStatus::Used);
  EXPECT_EQ(engine::EnumName(static_cast<LogicStatus>(7)), "7") << "a flag may hold any number";
}

}  // namespace
