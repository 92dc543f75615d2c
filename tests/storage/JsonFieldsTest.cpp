// The field writers' exact text and the readers' defaults, over real parsed documents.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "storage/Scores.h"
#include "support/ParamName.h"
#include "support/core/StoreFixture.h"

namespace {

using storagetest::documentOf;

// The closing field is what lets each writer end its line with a comma: JSON forbids a comma
// before the brace, and the JSON_END line, which has none, comes last. With no fields at all it is
// the root's single member.
TEST(JsonFieldWriter, EmptyDocumentIsOpeningLineThenClosingField) {
  const std::string doc = documentOf("");
  EXPECT_EQ(doc, "{\n\"JSON_END\":\"JSON_END\"\n}");
  const auto parsed = engine::JsonDoc::parse(doc);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->root().size(), 1);
  EXPECT_EQ(parsed->root().getString("JSON_END", ""), "JSON_END");
}

struct LineCase {
  const char* name;
  // Appends one field to the string it is given; the key and the value are fixed inside the
  // lambda.
  std::function<void(std::string&)> write;
  // The exact text expected, with the comma and line break that end a field.
  const char* line;
};

// gtest finds this overload through the argument's namespace and shows the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

const LineCase kLineCases[] = {
    {"BoolTrue", [](std::string& d) { Scores::addBoolToJson(d, "sounds", true); }, "\"sounds\":1,\n"},
    {"BoolFalse", [](std::string& d) { Scores::addBoolToJson(d, "reviewed", false); }, "\"reviewed\":0,\n"},
    {"Int", [](std::string& d) { Scores::addIntToJson(d, "difficulty", 2); }, "\"difficulty\":2,\n"},
    {"IntNegative", [](std::string& d) { Scores::addIntToJson(d, "bid", -255); }, "\"bid\":-255,\n"},
    {"IntLowest", [](std::string& d) { Scores::addIntToJson(d, "k", std::numeric_limits<int32_t>::min()); },
     "\"k\":-2147483648,\n"},
    {"Int64Quoted", [](std::string& d) { Scores::addInt64ToJson(d, "timeStamp", 1704067200); },
     "\"timeStamp\":\"1704067200\",\n"},
    {"Int64Beyond32Bits", [](std::string& d) { Scores::addInt64ToJson(d, "t", -9007199254740993LL); },
     "\"t\":\"-9007199254740993\",\n"},
    {"Text", [](std::string& d) { Scores::addStringToJson(d, "lang", "en"); }, "\"lang\":\"en\",\n"},
    {"TextEscaped", [](std::string& d) { Scores::addStringToJson(d, "n", "a\"b\\c\nd\re\tf\bg\fh"); },
     "\"n\":\"a\\\"b\\\\c\\nd\\re\\tf\\bg\\fh\",\n"},
    {"TextControlAsUnicodeEscape", [](std::string& d) { Scores::addStringToJson(d, "n", std::string("\x01\x1f", 2)); },
     "\"n\":\"\\u0001\\u001f\",\n"},
    {"TextUtf8Unchanged", [](std::string& d) { Scores::addStringToJson(d, "n", "Jos\xc3\xa9\x7f"); },
     "\"n\":\"Jos\xc3\xa9\x7f\",\n"},
    {"List",
     [](std::string& d) {
       Scores::addIntsToJson(d, "best_scores", {410, 388});
     },
     "\"best_scores\":[410,388],\n"},
    {"ListEmpty", [](std::string& d) { Scores::addIntsToJson(d, "best_scores", {}); }, "\"best_scores\":[],\n"},
    {"ListOne", [](std::string& d) { Scores::addIntsToJson(d, "c", {-1}); }, "\"c\":[-1],\n"},
};

class JsonFieldLine : public testing::TestWithParam<LineCase> {};

TEST_P(JsonFieldLine, MatchesLayout) {
  // The leading x proves that a writer appends: one that assigned to the string would lose it. It
  // is cut off again with substr(1) before the line is put into a document.
  std::string doc = "x";
  GetParam().write(doc);
  EXPECT_EQ(doc, std::string("x") + GetParam().line);
  // Every line also stands inside a document as valid JSON.
  EXPECT_NE(engine::JsonDoc::parse(documentOf(doc.substr(1))), nullptr);
}

INSTANTIATE_TEST_SUITE_P(JsonFieldWriter, JsonFieldLine, testing::ValuesIn(kLineCases), testsupport::ParamName());

// Builds the document by hand with begin and end around the fields, so a writer that dropped or
// doubled a separator between two neighbouring fields shows up here.
TEST(JsonFieldWriter, FieldsFollowInCallOrder) {
  std::string doc;
  Scores::addJsonBegin(doc);
  Scores::addIntToJson(doc, "a", 1);
  Scores::addBoolToJson(doc, "b", true);
  Scores::addIntsToJson(doc, "c", {3, 4});
  Scores::addJsonEnd(doc);
  EXPECT_EQ(doc, "{\n\"a\":1,\n\"b\":1,\n\"c\":[3,4],\n\"JSON_END\":\"JSON_END\"\n}");
}

TEST(JsonFieldReader, TextWithSpecialCharactersReadsBackIdentical) {
  const std::string texts[] = {"say \"hi\"",
                               "C:\\dir\\",
                               "two\nlines\r\n",
                               std::string("\x01\x02\x1f\t\b\f", 6),
                               "caf\xc3\xa9 \xe2\x99\xa0",
                               ""};
  for (const std::string& text : texts) {
    std::string fields;
    Scores::addStringToJson(fields, "userName", text);
    const auto parsed = engine::JsonDoc::parse(documentOf(fields));
    ASSERT_NE(parsed, nullptr) << fields;
    // Neither this start value nor the default is among the texts, so a reader that left the
    // output alone or fell back is noticed. The last text matters most here: a stored empty string
    // has to come back empty, not as the default.
    std::string out = "unchanged";
    Scores::getStringFromJson(parsed->root(), "userName", "default", out);
    EXPECT_EQ(out, text);
  }
}

// The values include both ends of the 64-bit range, where a detour through double or a 32-bit
// integer would change the digits. The same quoted text serves both readers; the default 7 is not
// among the values, so falling back cannot pass for success.
TEST(JsonFieldReader, Int64AndTimeRoundTripBeyond32Bits) {
  const int64_t values[] = {
      0, -1, 1704067200, 4102444800LL, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  for (const int64_t value : values) {
    std::string fields;
    Scores::addInt64ToJson(fields, "timeStamp", value);
    const auto parsed = engine::JsonDoc::parse(documentOf(fields));
    ASSERT_NE(parsed, nullptr);
    int64_t out = 7;
    Scores::getInt64FromJson(parsed->root(), "timeStamp", 7, out);
    EXPECT_EQ(out, value);
    time_t time = 7;
    Scores::getTimeTFromJson(parsed->root(), "timeStamp", 7, time);
    EXPECT_EQ(static_cast<int64_t>(time), value);
  }
}

// One document with every kind of oddity the readers meet; each row reads one key.
const char kOddDocument[] = R"({
"empty":[],
"two":[410,388],
"mixed":[1,"x",2.9,-3.7,true],
"notList":5,
"bool2":2,
"boolZero":0,
"boolText":"1",
"MixedCase":17,
"dup":1,
"DUP":2,
"fraction":-7.9,
"text":"hello",
"number":42,
"time":"1704067200",
"timeLeadingText":"abc123",
"timeTrailingText":"99 bottles",
"timeNumber":1704067200,
"JSON_END":"JSON_END"
})";

class JsonFieldReaderDocument : public testing::Test {
 protected:
  // When an ASSERT fails in SetUp, gtest skips the test body, so the tests do not reach root()
  // with a null doc_.
  void SetUp() override {
    doc_ = engine::JsonDoc::parse(kOddDocument);
    ASSERT_NE(doc_, nullptr);
  }
  engine::JsonItem root() const { return doc_->root(); }
  std::unique_ptr<engine::JsonDoc> doc_;
};

// An empty stored list counts as missing: "empty" gives {9, 8}, not {}. A caller that must keep an
// empty list as empty therefore has to pass an empty default. The output starts with three other
// numbers to show that the result replaces them and is not appended.
TEST_F(JsonFieldReaderDocument, IntsGiveDefaultForEmptyOrAbsentOrNonArray) {
  const std::vector<int32_t> def = {9, 8};
  std::vector<int32_t> out = {1, 2, 3};
  Scores::getIntsFromJson(root(), "empty", def, out);
  EXPECT_EQ(out, def);
  Scores::getIntsFromJson(root(), "absent", def, out);
  EXPECT_EQ(out, def);
  Scores::getIntsFromJson(root(), "notList", def, out);
  EXPECT_EQ(out, def);
  Scores::getIntsFromJson(root(), "two", def, out);
  EXPECT_EQ(out, (std::vector<int32_t>{410, 388}));
  // Elements that are not numbers read 0; fractions are cut toward zero.
  Scores::getIntsFromJson(root(), "mixed", def, out);
  // One result per element, in order: 1 stays, "x" gives 0, 2.9 gives 2, -3.7 gives -3, and true
  // gives 0 because a JSON true is not a number. Odd elements keep their place and do not bring in
  // the default.
  EXPECT_EQ(out, (std::vector<int32_t>{1, 0, 2, -3, 0}));
}

// Each default is the opposite of the stored value's expected reading, so a reader that returned
// the default for a present key would fail.
TEST_F(JsonFieldReaderDocument, BoolIsIntegerNotZero) {
  bool out = false;
  Scores::getBoolFromJson(root(), "bool2", false, out);
  EXPECT_TRUE(out);
  Scores::getBoolFromJson(root(), "boolZero", true, out);
  EXPECT_FALSE(out);
  // A present value of another type reads 0, not the default.
  Scores::getBoolFromJson(root(), "boolText", true, out);
  EXPECT_FALSE(out);
  Scores::getBoolFromJson(root(), "absent", true, out);
  EXPECT_TRUE(out);
}

// "dup":1 and "DUP":2 both match "Dup", and the earlier one in the document wins. Two fields whose
// keys differ only in letter case could therefore not both be read.
TEST_F(JsonFieldReaderDocument, KeysIgnoreLetterCaseAndTakeFirstMatch) {
  int32_t out = 0;
  Scores::getIntFromJson(root(), "mixedcase", -1, out);
  EXPECT_EQ(out, 17);
  Scores::getIntFromJson(root(), "MIXEDCASE", -1, out);
  EXPECT_EQ(out, 17);
  Scores::getIntFromJson(root(), "Dup", -1, out);
  EXPECT_EQ(out, 1);
}

// The default 5 stands in for an absent key only. A present text gives 0, and -7.9 gives -7, where
// rounding down would give -8.
TEST_F(JsonFieldReaderDocument, IntCutsTowardZeroAndReadsOtherTypesAsZero) {
  int32_t out = 5;
  Scores::getIntFromJson(root(), "fraction", 5, out);
  EXPECT_EQ(out, -7);
  Scores::getIntFromJson(root(), "text", 5, out);
  EXPECT_EQ(out, 0);
  Scores::getIntFromJson(root(), "absent", 5, out);
  EXPECT_EQ(out, 5);
}

// Text differs from the integer reader: a present value of the wrong type gives the default, so 42
// becomes "def" and not "42" or an empty string.
TEST_F(JsonFieldReaderDocument, StringOnlyFromText) {
  std::string out;
  Scores::getStringFromJson(root(), "text", "def", out);
  EXPECT_EQ(out, "hello");
  Scores::getStringFromJson(root(), "number", "def", out);
  EXPECT_EQ(out, "def");
  Scores::getStringFromJson(root(), "absent", "def", out);
  EXPECT_EQ(out, "def");
}

// Any present text is parsed from its start: "99 bottles" gives 99, and "abc123", which has no
// leading digits, gives 0 and not the default 5.
TEST_F(JsonFieldReaderDocument, TimeReadsLeadingNumberOfTextOnly) {
  time_t out = 0;
  Scores::getTimeTFromJson(root(), "time", 5, out);
  EXPECT_EQ(out, 1704067200);
  Scores::getTimeTFromJson(root(), "timeLeadingText", 5, out);
  EXPECT_EQ(out, 0);
  Scores::getTimeTFromJson(root(), "timeTrailingText", 5, out);
  EXPECT_EQ(out, 99);
  // Unquoted numbers are not what the writer produces: the default.
  Scores::getTimeTFromJson(root(), "timeNumber", 5, out);
  EXPECT_EQ(out, 5);
  Scores::getTimeTFromJson(root(), "absent", 5, out);
  EXPECT_EQ(out, 5);
}

// A default-constructed item stands for a tree with nothing in it. Each default differs from the
// start value of its variable, so an output left untouched fails. The 64-bit default, 1 << 40,
// would also show a default squeezed through 32 bits.
TEST(JsonFieldReader, NullTreeGivesDefaults) {
  const engine::JsonItem none;
  bool flag = false;
  int32_t number = 0;
  int64_t wide = 0;
  time_t time = 0;
  std::string text;
  std::vector<int32_t> list;
  Scores::getBoolFromJson(none, "k", true, flag);
  Scores::getIntFromJson(none, "k", -1, number);
  Scores::getInt64FromJson(none, "k", 1LL << 40, wide);
  Scores::getTimeTFromJson(none, "k", 12, time);
  Scores::getStringFromJson(none, "k", "<username>", text);
  Scores::getIntsFromJson(none, "k", {3}, list);
  EXPECT_TRUE(flag);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(wide, 1LL << 40);
  EXPECT_EQ(time, 12);
  EXPECT_EQ(text, "<username>");
  EXPECT_EQ(list, std::vector<int32_t>{3});
}

}  // namespace
