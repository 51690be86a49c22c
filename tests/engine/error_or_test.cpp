/*
 * Checks how a result that holds either a value or an error travels through calls. Small parsing
 * functions are chained with MOONBAY_TRY, which hands on the value or returns the error from the
 * enclosing function, so a failure deep in the chain leaves the outermost call with its text
 * unchanged. The other tests cover move-only values, results that carry no value, and the stop
 * that follows when the absent half is read.
 */
#include "engine/core/error_or.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Error;
using engine::ErrorOr;

ErrorOr<int> ParseDigit(char c) {
  if (c < '0' || c > '9') return Error("not a digit: " + std::string(1, c));
  return c - '0';
}

// Propagates the first failure and stops there: the trace shows what ran.
ErrorOr<int> SumDigits(const std::string& text, std::vector<char>& seen) {
  int sum = 0;
  for (char c : text) {
    // Recorded before parsing, so the character that fails is in the trace too: for 12x4y it holds
    // 1, 2 and x, and 4 is not reached.
    seen.push_back(c);
    sum += MOONBAY_TRY(ParseDigit(c));
  }
  return sum;
}

ErrorOr<void> RequireEven(int v) {
  if (v % 2) return Error(std::to_string(v) + " is odd");
  return {};
}

ErrorOr<std::string> DescribeEvenSum(const std::string& text) {
  std::vector<char> seen;
  const int sum = MOONBAY_TRY(SumDigits(text, seen));
  MOONBAY_TRY(RequireEven(sum));
  return "sum " + std::to_string(sum);
}

TEST(ErrorOrTest, TryPassesValuesOnAndStopsAtTheFirstError) {
  std::vector<char> seen;
  ErrorOr<int> bad = SumDigits("12x4y", seen);
  ASSERT_TRUE(bad.IsError());
  EXPECT_EQ(bad.ErrorText(), "not a digit: x");
  EXPECT_EQ(seen, (std::vector<char>{'1', '2', 'x'}));

  struct Case {
    std::string text, result;
    bool error;
  };
  // 134 adds up to 8 and passes; 135 adds up to 9 and fails in RequireEven; 1a fails at the a,
  // before there is a sum to check.
  for (const Case& c : std::vector<Case>{{"134", "sum 8", false}, {"135", "9 is odd", true}, {"1a", "not a digit: a", true}}) {
    ErrorOr<std::string> r = DescribeEvenSum(c.text);
    ASSERT_EQ(r.IsError(), c.error) << c.text;
    EXPECT_EQ(c.error ? r.ErrorText() : r.Value(), c.result) << c.text;
  }
}

TEST(ErrorOrTest, HoldsMoveOnlyAndConvertedValues) {
  struct Base {
    // The Derived object is deleted through a unique_ptr to Base, which needs this destructor to
    // be virtual.
    virtual ~Base() = default;
    virtual int Id() const { return 1; }
  };
  struct Derived : Base {
    int Id() const override { return 2; }
  };
  auto make = [](bool fail) -> ErrorOr<std::unique_ptr<Base>> {
    if (fail) return Error("no object");
    return std::make_unique<Derived>();
  };
  ErrorOr<std::unique_ptr<Base>> made = make(false);
  ASSERT_FALSE(made.IsError());
  std::unique_ptr<Base> object = made.ReleaseValue();
  EXPECT_EQ(object->Id(), 2);
  EXPECT_EQ(make(true).ErrorText(), "no object");

  // A void result is a success unless it was given an error.
  EXPECT_FALSE(ErrorOr<void>().IsError());
  ErrorOr<void> failed = Error("disk full");
  EXPECT_EQ(failed.ReleaseError().Text(), "disk full");
}

TEST(ErrorOrDeathTest, ReadingTheWrongHalfIsABug) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ErrorOr<int> failed = Error("bad");
  ErrorOr<int> fine = 3;
  ErrorOr<void> failedVoid = Error("bad");
  EXPECT_DEATH((void)failed.Value(), "contract broken: the value of a failed result was read");
  EXPECT_DEATH((void)fine.ErrorText(), "contract broken: the error of a successful result was read");
  EXPECT_DEATH(failedVoid.ReleaseValue(), "contract broken: the value of a failed result was read");
}

}  // namespace
