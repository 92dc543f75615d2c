/*
 * Pins down what the JSON reader accepts and what it answers for members that are present, absent
 * or of another type. A text is parsed into a document, whose root item leads to further items by
 * name, by index or by iteration. An item that is not there is still an item that can be asked, so
 * look-ups can be chained without checks. The single look-ups and the parse results run from
 * tables, and the tests that read items keep the document in a local variable meanwhile.
 */
#include "engine/Json.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>

using engine::JsonDoc;
using engine::JsonItem;

namespace {

// Every kind of member the look-ups meet, including the traps: true (cJSON sets valueint for it),
// null, numbers as text, fractions both ways, values beyond int, duplicate names in two cases.
const char* const kDocument = R"({
  "Score": 12, "half": 2.9, "neg": -2.9, "big": 1e12, "small": -1e12,
  "nearMax": 2147483646.7, "justOver": 2147483647.9, "minEdge": -2147483648.5,
  "flag": true, "off": false, "nul": null, "text": "7", "empty": "", "list": [1, 2], "obj": {"a": 1},
  "dup": 1, "DUP": 2, "\u00c9t\u00e9": 3
})";

enum class Lookup { Int, Float, String };

// One row type serves all three look-ups; the expected field that a look-up does not use is left
// at 0 or nullptr.
struct LookupCase {
  const char* name;
  Lookup lookup;
  const char* key;
  // A double holds every int exactly, so INT_MAX and INT_MIN survive the cast back in the test.
  double expectedNumber;     // Int and Float
  const char* expectedText;  // String
};

// The defaults differ from 0, because 0 is the answer for a member that is present but not a
// number; the two outcomes must not look alike.
constexpr int kIntDefault = -5;
constexpr double kFloatDefault = 4.25;
const char* const kStringDefault = "default";

// A number look-up on a member of another type gives 0, while a string look-up gives the default.
// Fractions are cut and the result is kept within int: 2147483646.7 becomes 2147483646, and
// 2147483647.9 becomes INT_MAX. Names match whole and ignore the case of ASCII letters only, so
// "Dup" meets "dup" and "DUP" and takes the first, while a small é does not find the capital one.
const LookupCase kLookupCases[] = {
    {"IntExact", Lookup::Int, "Score", 12, nullptr},
    {"IntKeyLowerCase", Lookup::Int, "score", 12, nullptr},
    {"IntKeyUpperCase", Lookup::Int, "SCORE", 12, nullptr},
    {"IntPositiveFractionCutTowardZero", Lookup::Int, "half", 2, nullptr},
    {"IntNegativeFractionCutTowardZero", Lookup::Int, "neg", -2, nullptr},
    {"IntSaturatesAbove", Lookup::Int, "big", INT_MAX, nullptr},
    {"IntSaturatesBelow", Lookup::Int, "small", INT_MIN, nullptr},
    {"IntBelowMaxKeepsValue", Lookup::Int, "nearMax", 2147483646, nullptr},
    {"IntJustOverMax", Lookup::Int, "justOver", INT_MAX, nullptr},
    {"IntJustUnderMin", Lookup::Int, "minEdge", INT_MIN, nullptr},
    {"IntTrueIsZero", Lookup::Int, "flag", 0, nullptr},
    {"IntFalseIsZero", Lookup::Int, "off", 0, nullptr},
    {"IntNullIsZero", Lookup::Int, "nul", 0, nullptr},
    {"IntNumericTextIsZero", Lookup::Int, "text", 0, nullptr},
    {"IntArrayIsZero", Lookup::Int, "list", 0, nullptr},
    {"IntObjectIsZero", Lookup::Int, "obj", 0, nullptr},
    {"IntAbsentIsDefault", Lookup::Int, "missing", kIntDefault, nullptr},
    {"IntPrefixIsNotAMatch", Lookup::Int, "Sco", kIntDefault, nullptr},
    {"IntLongerNameIsNotAMatch", Lookup::Int, "Scores", kIntDefault, nullptr},
    {"IntFirstMatchWins", Lookup::Int, "Dup", 1, nullptr},
    {"IntNonAsciiLettersKeepCase", Lookup::Int, "\xc3\xa9t\xc3\xa9", kIntDefault, nullptr},
    {"IntNonAsciiExactName", Lookup::Int, "\xc3\x89t\xc3\xa9", 3, nullptr},
    {"FloatExact", Lookup::Float, "half", 2.9, nullptr},
    {"FloatKeyCaseIgnored", Lookup::Float, "HALF", 2.9, nullptr},
    {"FloatBigKeepsValue", Lookup::Float, "big", 1e12, nullptr},
    {"FloatTrueIsZero", Lookup::Float, "flag", 0, nullptr},
    {"FloatNumericTextIsZero", Lookup::Float, "text", 0, nullptr},
    {"FloatNullIsZero", Lookup::Float, "nul", 0, nullptr},
    {"FloatAbsentIsDefault", Lookup::Float, "missing", kFloatDefault, nullptr},
    {"StringExact", Lookup::String, "text", 0, "7"},
    {"StringKeyCaseIgnored", Lookup::String, "TEXT", 0, "7"},
    {"StringEmptyIsAValue", Lookup::String, "empty", 0, ""},
    {"StringNumberIsDefault", Lookup::String, "Score", 0, kStringDefault},
    {"StringNullIsDefault", Lookup::String, "nul", 0, kStringDefault},
    {"StringAbsentIsDefault", Lookup::String, "missing", 0, kStringDefault},
};

class JsonLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(JsonLookup, MatchesTable) {
  const LookupCase& c = GetParam();
  const auto doc = JsonDoc::parse(kDocument);
  ASSERT_NE(doc, nullptr);
  const JsonItem root = doc->root();
  switch (c.lookup) {
    case Lookup::Int:
      EXPECT_EQ(root.getInt(c.key, kIntDefault), static_cast<int>(c.expectedNumber));
      break;
    case Lookup::Float:
      EXPECT_DOUBLE_EQ(root.getFloat(c.key, kFloatDefault), c.expectedNumber);
      break;
    case Lookup::String:
      EXPECT_EQ(root.getString(c.key, kStringDefault), c.expectedText);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Json, JsonLookup, testing::ValuesIn(kLookupCases), testsupport::ParamName());

struct ParseCase {
  const char* name;
  const char* text;
  bool parses;
};

// Parsing needs one complete value and stops after it. "[1][2]" is accepted for its first array,
// while a trailing comma lies inside the value and spoils it.
const ParseCase kParseCases[] = {
    {"Empty", "", false},
    {"OnlySpaces", "   \n", false},
    {"UnclosedObject", "{\"a\": 1", false},
    {"Bareword", "nonsense", false},
    {"TrailingComma", "{\"a\": 1,}", false},
    {"UnquotedName", "{a: 1}", false},
    {"Object", "{\"a\": 1}", true},
    {"Scalar", "42", true},
    {"TextAfterValueIgnored", "{\"a\": 1} and more", true},
    {"SecondValueIgnored", "[1][2]", true},
};

class JsonParse : public testing::TestWithParam<ParseCase> {};

TEST_P(JsonParse, NullOnlyWithoutACompleteValue) {
  EXPECT_EQ(JsonDoc::parse(GetParam().text) != nullptr, GetParam().parses);
}

INSTANTIATE_TEST_SUITE_P(Json, JsonParse, testing::ValuesIn(kParseCases), testsupport::ParamName());

TEST(Json, TextAfterFirstValueDoesNotChangeIt) {
  const auto doc = JsonDoc::parse("{\"a\": 1} {\"a\": 2}");
  ASSERT_NE(doc, nullptr);
  // The second object has the same name with the value 2, so a 1 shows that the first value was
  // kept.
  EXPECT_EQ(doc->root().getInt("a", 0), 1);
}

TEST(Json, ParseReadsOnlyTheGivenLength) {
  const std::string text = "[1, 2]";
  // Cut before the closing bracket: the view must not be read past its end.
  EXPECT_EQ(JsonDoc::parse(std::string_view(text).substr(0, 5)), nullptr);
  const auto doc = JsonDoc::parse(std::string_view(text));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->root().size(), 2);
}

TEST(Json, NullItemAnswersDefaults) {
  const auto doc = JsonDoc::parse(R"({"a": {"b": 1}})");
  ASSERT_NE(doc, nullptr);
  // The first get already finds nothing, and the second is called on that missing item.
  const JsonItem missing = doc->root().get("x").get("y");
  EXPECT_TRUE(missing.isNull());
  EXPECT_FALSE(missing.isObject() || missing.isArray() || missing.isString() || missing.isNumber());
  EXPECT_EQ(missing.getInt("z", 7), 7);
  EXPECT_DOUBLE_EQ(missing.getFloat("z", 1.5), 1.5);
  EXPECT_EQ(missing.getString("z", "d"), "d");
  EXPECT_EQ(missing.size(), 0);
  EXPECT_TRUE(missing.at(0).isNull());
  EXPECT_EQ(missing.name(), "");
  EXPECT_EQ(missing.asInt(), 0);
  EXPECT_EQ(missing.asString(), "");
  // A default-constructed item belongs to no document and answers in the same way as a missing
  // one.
  EXPECT_EQ(JsonItem().getInt("a", 3), 3);
}

TEST(Json, JsonNullIsPresent) {
  const auto doc = JsonDoc::parse(R"({"n": null})");
  ASSERT_NE(doc, nullptr);
  const JsonItem n = doc->root().get("n");
  // isNull tells whether the item is absent, not whether its value is the JSON null.
  EXPECT_FALSE(n.isNull());
  EXPECT_FALSE(n.isNumber());
  EXPECT_EQ(n.asInt(), 0);
}

TEST(Json, ArrayElementsInOrder) {
  const auto doc = JsonDoc::parse(R"([3, "x", 1.5, {"k": 2}, [4]])");
  ASSERT_NE(doc, nullptr);
  const JsonItem root = doc->root();
  ASSERT_TRUE(root.isArray());
  ASSERT_EQ(root.size(), 5);
  EXPECT_EQ(root.at(0).asInt(), 3);
  EXPECT_EQ(root.at(1).asString(), "x");
  EXPECT_EQ(root.at(1).asInt(), 0);
  EXPECT_DOUBLE_EQ(root.at(2).asDouble(), 1.5);
  EXPECT_EQ(root.at(2).asInt(), 1);
  EXPECT_EQ(root.at(3).getInt("K", 0), 2);
  EXPECT_EQ(root.at(4).at(0).asInt(), 4);
  EXPECT_EQ(root.at(0).name(), "");
  EXPECT_TRUE(root.at(5).isNull());
  // An index below zero is answered like one past the end, with a missing item.
  EXPECT_TRUE(root.at(-1).isNull());
  // get looks for names only, and array elements have none, so "0" is not taken as an index.
  EXPECT_TRUE(root.get("0").isNull());
}

TEST(Json, ObjectMembersByIndexWhateverTheirName) {
  const auto doc = JsonDoc::parse(R"({"tournament-2024": {"id": 9}, "other": 1})");
  ASSERT_NE(doc, nullptr);
  const JsonItem root = doc->root();
  ASSERT_EQ(root.size(), 2);
  // Index access works on objects too, in document order, which lets a caller read a member whose
  // name it does not know beforehand.
  EXPECT_EQ(root.at(0).name(), "tournament-2024");
  EXPECT_EQ(root.at(0).getInt("id", 0), 9);
  EXPECT_EQ(root.at(1).name(), "other");
  EXPECT_EQ(root.at(1).asInt(), 1);
  EXPECT_TRUE(root.at(2).isNull());
}

TEST(Json, ElementsVisitsEachElementOnceInOrder) {
  const auto doc = JsonDoc::parse(R"({"list": [3, "x", 1.5, [4]], "obj": {"a": 1, "b": 2}, "n": 5, "e": []})");
  ASSERT_NE(doc, nullptr);
  const JsonItem root = doc->root();
  std::string seen;
  for (const JsonItem element : root.get("list").elements()) seen += std::to_string(element.asInt()) + ",";
  // The text and the nested array count as 0 and 1.5 is cut to 1. The commas show that four
  // elements were visited.
  EXPECT_EQ(seen, "3,0,1,0,");
  seen.clear();
  for (const JsonItem member : root.get("obj").elements()) seen += member.name() + std::to_string(member.asInt());
  EXPECT_EQ(seen, "a1b2");
  // Scalars, empty arrays and absent items have no elements.
  for (const char* key : {"n", "e", "missing"}) {
    const JsonItem::Range range = root.get(key).elements();
    EXPECT_EQ(range.begin(), range.end()) << key;
  }
  // Stepping one at a time as standard algorithms do: the postfix form answers the element it left.
  JsonItem::Iterator it = root.get("list").elements().begin();
  const JsonItem::Iterator left = it++;
  EXPECT_EQ((*left).asInt(), 3);
  EXPECT_EQ((*it).asString(), "x");
  // begin and end come from two separate ranges, so iterators must compare by their place in the
  // document and not by the range they came from.
  EXPECT_EQ(std::distance(root.get("list").elements().begin(), root.get("list").elements().end()), 4);
  // Checked at compile time: a change that costs the iterator its standard interface stops the
  // build.
  static_assert(std::forward_iterator<JsonItem::Iterator>);
}

TEST(Json, ScalarsHaveNoMembers) {
  const auto doc = JsonDoc::parse("\"text\"");
  ASSERT_NE(doc, nullptr);
  const JsonItem root = doc->root();
  EXPECT_TRUE(root.isString());
  EXPECT_EQ(root.asString(), "text");
  EXPECT_EQ(root.size(), 0);
  EXPECT_TRUE(root.at(0).isNull());
  // The key equals the text of the scalar, but a value is not a member name, so the default comes
  // back.
  EXPECT_EQ(root.getInt("text", 5), 5);
}

TEST(Json, EscapesAreDecoded) {
  const auto doc = JsonDoc::parse(R"({"s": "a\"b\\c\u00e9\n"})");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->root().getString("s", ""), "a\"b\\c\xc3\xa9\n");
}

TEST(Json, DeepNestingBeyondTheLimitIsRefused) {
  // Both texts are balanced, so depth alone decides: 2000 levels are refused and 100 are accepted,
  // with the limit somewhere between.
  const std::string deep = std::string(2000, '[') + std::string(2000, ']');
  EXPECT_EQ(JsonDoc::parse(deep), nullptr);
  const std::string shallow = std::string(100, '[') + std::string(100, ']');
  EXPECT_NE(JsonDoc::parse(shallow), nullptr);
}

}  // namespace
