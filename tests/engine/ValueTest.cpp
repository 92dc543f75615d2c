/*
 * Pins down how a dynamically typed value converts, copies, moves and compares. A table feeds one
 * parameterized test that reads the same value as text, integer, double and flag, so the four
 * conversions are checked side by side. The separate tests then cover the type tags, the 64-bit
 * range, reads of the wrong container, and ownership of nested trees. Throughout, a read that does
 * not fit the stored type is expected to give a neutral or saturated result instead of an error.
 */
#include "engine/Value.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// One value with the results expected from its four scalar readings. The readings are independent:
// the text "yes" is true as a flag but 0 as a number.
struct ConversionCase {
  const char* name;
  Value value;
  const char* text;
  int integer;
  double number;
  bool flag;
};

// Integers are cut toward zero and clamped to the int range, so 5000000000 reads as INT_MAX while
// its text and double keep the full amount. Text gives the number it starts with, as "12abc" gives
// 12, and 0 when it starts with none. Containers read as empty text, zero and false.
const ConversionCase kConversionCases[] = {
    {"None", Value(), "", 0, 0, false},
    {"True", Value(true), "true", 1, 1, true},
    {"False", Value(false), "false", 0, 0, false},
    {"Int", Value(42), "42", 42, 42, true},
    {"NegativeInt", Value(-7), "-7", -7, -7, true},
    {"ZeroInt", Value(0), "0", 0, 0, false},
    {"Int64AboveIntSaturates", Value(5000000000LL), "5000000000", INT_MAX, 5e9, true},
    {"Int64BelowIntSaturates", Value(-5000000000LL), "-5000000000", INT_MIN, -5e9, true},
    {"DoubleCutTowardZero", Value(2.75), "2.75", 2, 2.75, true},
    {"NegativeDoubleCutTowardZero", Value(-2.75), "-2.75", -2, -2.75, true},
    {"WholeDoubleText", Value(3.0), "3", 3, 3, true},
    {"HugeDoubleSaturates", Value(1e300), "1e+300", INT_MAX, 1e300, true},
    {"HugeNegativeDoubleSaturates", Value(-1e300), "-1e+300", INT_MIN, -1e300, true},
    {"FloatWidens", Value(0.5f), "0.5", 0, 0.5, true},
    {"IntegerText", Value("17"), "17", 17, 17, true},
    {"LeadingNumberOfText", Value("12abc"), "12abc", 12, 12, true},
    {"FractionText", Value("3.9 points"), "3.9 points", 3, 3.9, true},
    {"NegativeFractionText", Value("-3.9"), "-3.9", -3, -3.9, true},
    {"ExponentText", Value("1e3"), "1e3", 1000, 1000, true},
    {"LeadingSpacesAndPlus", Value("  +8"), "  +8", 8, 8, true},
    {"BareFraction", Value(".5"), ".5", 0, 0.5, true},
    {"NoLeadingNumber", Value("abc12"), "abc12", 0, 0, false},
    {"HexIsNotANumber", Value("0x1F"), "0x1F", 0, 0, false},
    {"InfinityWordIsNotANumber", Value("inf"), "inf", 0, 0, false},
    {"HugeIntegerTextSaturates", Value("99999999999999999999"), "99999999999999999999", INT_MAX, 1e20, true},
    {"EmptyText", Value(""), "", 0, 0, false},
    {"TrueText", Value("TRUE"), "TRUE", 0, 0, true},
    {"YesText", Value("yes"), "yes", 0, 0, true},
    {"ZeroText", Value("0"), "0", 0, 0, false},
    {"FalseText", Value("false"), "false", 0, 0, false},
    {"Vector", Value(ValueVector{Value(1)}), "", 0, 0, false},
    {"Map", Value(ValueMap{{"a", Value(1)}}), "", 0, 0, false},
};

class ValueConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversion, MatchesTable) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(c.value.asString(), c.text);
  EXPECT_EQ(c.value.asInt(), c.integer);
  // Compares within a few units in the last place, which absorbs rounding between parsed text and
  // the literal in the table.
  EXPECT_DOUBLE_EQ(c.value.asDouble(), c.number);
  EXPECT_EQ(c.value.asBool(), c.flag);
}

INSTANTIATE_TEST_SUITE_P(Value, ValueConversion, testing::ValuesIn(kConversionCases), testsupport::ParamName());

TEST(Value, TypesOfConstructedValues) {
  EXPECT_EQ(Value().getType(), Value::Type::None);
  EXPECT_TRUE(Value().isNull());
  EXPECT_EQ(Value(true).getType(), Value::Type::Bool);
  EXPECT_EQ(Value(1).getType(), Value::Type::Int);
  // Integer width does not show in the tag: a long is an Int just like an int.
  EXPECT_EQ(Value(1L).getType(), Value::Type::Int);
  EXPECT_EQ(Value(1.0).getType(), Value::Type::Double);
  EXPECT_EQ(Value(1.0f).getType(), Value::Type::Double);
  EXPECT_EQ(Value("a").getType(), Value::Type::String);
  EXPECT_EQ(Value(std::string("a")).getType(), Value::Type::String);
  EXPECT_EQ(Value(ValueVector{}).getType(), Value::Type::Vector);
  EXPECT_EQ(Value(ValueMap{}).getType(), Value::Type::Map);
}

TEST(Value, Int64KeepsFullRange) {
  // This is 2^53 + 1, the smallest positive integer a double cannot hold. A conversion passing
  // through double would return 9007199254740992, for the number and for the text below.
  EXPECT_EQ(Value(9007199254740993LL).asInt64(), 9007199254740993LL);
  EXPECT_EQ(Value("9007199254740993").asInt64(), 9007199254740993LL);
  EXPECT_EQ(Value("-99999999999999999999").asInt64(), INT64_MIN);
  EXPECT_EQ(Value(1e30).asInt64(), INT64_MAX);
}

TEST(Value, WrongContainerReadsEmpty) {
  // Asking for a container the value does not hold gives an empty one, so callers can loop over
  // the result without checking the type first.
  EXPECT_TRUE(Value(3).asValueVector().empty());
  EXPECT_TRUE(Value("x").asValueMap().empty());
  EXPECT_TRUE(Value(ValueMap{{"a", Value(1)}}).asValueVector().empty());
  EXPECT_TRUE(Value(ValueVector{Value(1)}).asValueMap().empty());
}

TEST(Value, NestedContainersCopyDeeply) {
  ValueMap inner{{"n", Value(1)}};
  Value original(ValueMap{{"list", Value(ValueVector{Value("a"), Value(inner)})}});
  Value copy = original;
  EXPECT_EQ(copy, original);

  // Changing the copy's tree through assignment must leave the original alone.
  ValueMap changed = copy.asValueMap();
  // The map was copied out of the value, so this edit reaches neither tree until it is assigned
  // back into the copy below.
  changed["list"] = Value(ValueVector{});
  copy = Value(changed);
  EXPECT_FALSE(copy == original);
  const ValueVector& list = original.asValueMap().at("list").asValueVector();
  // Stops the test here on a wrong size, since the indexing below would otherwise run past the
  // end.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].asString(), "a");
  EXPECT_EQ(list[1].asValueMap().at("n").asInt(), 1);
}

TEST(Value, MovedFromValueIsNone) {
  Value source(ValueVector{Value(1), Value(2)});
  Value target(std::move(source));
  EXPECT_EQ(target.asValueVector().size(), 2u);
  EXPECT_TRUE(source.isNull());  // NOLINT(bugprone-use-after-move): the moved-from state is the contract
  EXPECT_TRUE(source.asValueVector().empty());
}

TEST(Value, AssignFromOwnElement) {
  Value outer(ValueVector{Value(ValueVector{Value(7)})});
  // The right side lives inside the vector that the assignment replaces. The element must
  // therefore be secured before the old contents are destroyed. The outer [[7]] becomes [7].
  outer = outer.asValueVector()[0];
  ASSERT_EQ(outer.asValueVector().size(), 1u);
  EXPECT_EQ(outer.asValueVector()[0].asInt(), 7);
}

TEST(Value, EqualityNeedsSameType) {
  EXPECT_EQ(Value(1), Value(1));
  // The type is compared before the content: 1 and 1.0 are unequal although both read as the same
  // int and double.
  EXPECT_FALSE(Value(1) == Value(1.0));
  EXPECT_FALSE(Value("1") == Value(1));
  EXPECT_FALSE(Value(true) == Value(1));
  EXPECT_EQ(Value(), Value());
}

}  // namespace
