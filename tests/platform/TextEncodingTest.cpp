// The core's UTF-8 and the Java VM's modified UTF-8, both ways, and cutting a text between characters.
#include "platform/TextEncoding.h"
#include "support/ParamName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Texts every Java string can hold, in both spellings.
struct SpellingCase {
  const char* name;
  // Takes four bytes for a character beyond U+FFFF and a plain zero byte for U+0000.
  std::string standard;
  // Takes two three-byte surrogates for a character beyond U+FFFF, and C0 80 for U+0000, so no
  // zero byte appears inside the text.
  std::string modified;
};

// The emoji U+1F600 shows the conversion: less 0x10000 it is 0xF600, whose upper bits 0x3D give
// the surrogate D83D (ED A0 BD) and whose low ten bits 0x200 give DE00 (ED B8 80). The s suffix
// keeps a literal's zero bytes, which a plain C string would end at. Literals are split before a
// letter such as b because a hex escape would otherwise swallow it as another digit.
const SpellingCase kSpellingCases[] = {
    {"Empty", "", ""},
    {"Ascii", "3,1,12,0", "3,1,12,0"},
    {"NameWithEmojiAndSpade", "Zo\xC3\xAB \xF0\x9F\x98\x80 \xE2\x99\xA0",
     "Zo\xC3\xAB \xED\xA0\xBD\xED\xB8\x80 \xE2\x99\xA0"},
    {"NameWithSpadeAndCity", "J\xC3\xBCrgen \xE2\x99\xA0 \xE6\x9D\xB1\xE4\xBA\xAC",
     "J\xC3\xBCrgen \xE2\x99\xA0 \xE6\x9D\xB1\xE4\xBA\xAC"},
    {"ZeroCharacter", "a\0b"s,
     "a\xC0\x80"
     "b"},
    {"FirstSupplementaryCharacter", "\xF0\x90\x80\x80", "\xED\xA0\x80\xED\xB0\x80"},
    {"LastCharacter", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
    {"LastBasicPlaneCharacter", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
    {"TwoEmojisInARow", "\xF0\x9F\x82\xA1\xF0\x9F\x98\x80", "\xED\xA0\xBC\xED\xB2\xA1\xED\xA0\xBD\xED\xB8\x80"},
    // The edges of each length, and the characters on either side of the surrogate range.
    {"FirstTwoByteCharacter", "\xC2\x80", "\xC2\x80"},
    {"LastTwoByteCharacter", "\xDF\xBF", "\xDF\xBF"},
    {"FirstThreeByteCharacter", "\xE0\xA0\x80", "\xE0\xA0\x80"},
    {"ThreeByteCharacterAfterTheFirstLead", "\xE1\x80\x80", "\xE1\x80\x80"},
    {"LastCharacterBeforeTheSurrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
    {"FirstCharacterAfterTheSurrogates", "\xEE\x80\x80", "\xEE\x80\x80"},
    {"FourByteCharacterAfterTheFirstLead", "\xF1\x80\x80\x80", "\xED\xA3\x80\xED\xB0\x80"},
    // A character's bytes are read as one: what follows it is still seen for what it is.
    {"ZeroAtTheEnd", "ab\0"s, "ab\xC0\x80"},
    {"ZeroAfterATwoByteCharacter", "\xC3\xA9\0"s, "\xC3\xA9\xC0\x80"},
    {"ZeroAfterAThreeByteCharacter", "\xE2\x99\xA0\0"s, "\xE2\x99\xA0\xC0\x80"},
};

// One table feeds all three tests, so both directions are held to the same pairs.
class TextSpelling : public testing::TestWithParam<SpellingCase> {};

TEST_P(TextSpelling, GoesOutModified) { EXPECT_EQ(toModifiedUtf8(GetParam().standard), GetParam().modified); }

TEST_P(TextSpelling, ComesInStandard) { EXPECT_EQ(fromModifiedUtf8(GetParam().modified), GetParam().standard); }

// Follows a text from the VM into the core and back again.
TEST_P(TextSpelling, MakesTheRoundTripUnchanged) {
  EXPECT_EQ(toModifiedUtf8(fromModifiedUtf8(GetParam().modified)), GetParam().modified);
}

INSTANTIATE_TEST_SUITE_P(TextEncoding, TextSpelling, testing::ValuesIn(kSpellingCases), testsupport::ParamName());

// U+FFFD in UTF-8, spelled alike in both forms. It has to stand above kIncomingCases: globals in
// one file are initialised in order, and that table builds its strings from this one.
const std::string kReplacement = "\xEF\xBF\xBD";

// What a native may receive that has no standard spelling, and what the core makes of it.
struct IncomingCase {
  const char* name;
  std::string received;
  std::string kept;
};

// The number of replacements depends on the fault. A lone surrogate is a complete three-byte unit
// and gives one, so ED B8 80 becomes a single U+FFFD. Cut-off, overlong or out-of-range sequences
// give one for each byte, so E2 99 becomes two. A high surrogate followed by another high is
// replaced alone, and the second can still pair with the low one after it.
const IncomingCase kIncomingCases[] = {
    {"LoneHighSurrogate",
     "a\xED\xA0\xBD"
     "b",
     "a" + kReplacement + "b"},
    {"LoneLowSurrogate", "\xED\xB8\x80", kReplacement},
    {"HighSurrogateAtTheEnd", "x\xED\xA0\xBD", "x" + kReplacement},
    {"HighSurrogateBeforeAnotherHigh", "\xED\xA0\xBD\xED\xA0\xBD\xED\xB8\x80", kReplacement + "\xF0\x9F\x98\x80"},
    {"LowBeforeHigh", "\xED\xB8\x80\xED\xA0\xBD", kReplacement + kReplacement},
    {"StrayContinuationByte",
     "A\x80"
     "B",
     "A" + kReplacement + "B"},
    {"CutOffSequence", "x\xE2\x99", "x" + kReplacement + kReplacement},
    {"OverlongSlash", "\xC0\xAF", kReplacement + kReplacement},
    {"ByteThatNeverStartsACharacter", "\xFF", kReplacement},
    {"TwoLowHalves", "\xED\xB0\x80\xED\xB0\x80", kReplacement + kReplacement},
    {"LowHalfAfterAnotherCharacter", "A\xED\xB8\x80", "A" + kReplacement},
    {"SequenceCutByAnotherCharacter", "x\xE2\x99y", "x" + kReplacement + kReplacement + "y"},
    {"TwoByteLeadWithoutItsContinuation",
     "\xC3"
     "A",
     kReplacement + "A"},
    {"OverlongThreeByteSlash", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
    {"OverlongFourByteSequence", "\xF0\x8F\xBF\xBF", kReplacement + kReplacement + kReplacement + kReplacement},
    {"LeadBeyondTheLastCharacter", "\xF5\x80\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
    // Standard four-byte sequences are not what the VM hands out, but they are read as the characters they are.
    {"StandardFourByteSequence", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
};

class IncomingText : public testing::TestWithParam<IncomingCase> {};

// Characters around a malformed part have to survive: x, E2 99, y gives x, two replacements and y,
// so reading resumes at the next byte.
TEST_P(IncomingText, MalformedPartsBecomeReplacementCharacters) {
  EXPECT_EQ(fromModifiedUtf8(GetParam().received), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(TextEncoding, IncomingText, testing::ValuesIn(kIncomingCases), testsupport::ParamName());

// Outgoing text follows the same count of one replacement for each malformed byte.
TEST(TextEncoding, MalformedOutgoingBytesBecomeReplacementCharacters) {
  EXPECT_EQ(toModifiedUtf8("A\xFF"
                           "B"),
            "A" + kReplacement + "B");
  EXPECT_EQ(toModifiedUtf8("x\xF0\x9F"), "x" + kReplacement + kReplacement);
  // These bytes would decode to 0x110000, one past the last character, although F4 is a valid lead
  // byte.
  EXPECT_EQ(toModifiedUtf8("\xF4\x90\x80\x80"), kReplacement + kReplacement + kReplacement + kReplacement)
      << "beyond U+10FFFF";
  EXPECT_EQ(toModifiedUtf8("\xF5\x80\x80\x80"), kReplacement + kReplacement + kReplacement + kReplacement);
  EXPECT_EQ(toModifiedUtf8("\xE0\x80\xAF"), kReplacement + kReplacement + kReplacement) << "overlong";
  EXPECT_EQ(toModifiedUtf8("x\xE2\x99y"), "x" + kReplacement + kReplacement + "y");
}

struct CutCase {
  const char* name;
  std::string text;
  // Counts bytes, not characters. The result can fall up to three bytes short of it, when a
  // four-byte character would end one byte too late.
  size_t maxBytes;
  std::string kept;
};

// With a limit of 19, 17 digits and a two-byte character end exactly at the limit and stay, while
// 18 digits and the same character need 20, so only the digits are kept. The x or z after a
// character that fits makes the text too long, so that a cut really happens right behind it.
const CutCase kCutCases[] = {
    {"ShortTextStaysWhole", "4.0.1", 19, "4.0.1"},
    {"AsciiIsCutAtTheLimit", "12345678901234567890", 19, "1234567890123456789"},
    {"TwoByteCharacterAcrossTheLimitGoesWhole", "123456789012345678\xC3\xA4", 19, "123456789012345678"},
    {"TwoByteCharacterEndingAtTheLimitStays", "12345678901234567\xC3\xA4x", 19, "12345678901234567\xC3\xA4"},
    {"ThreeByteCharacterAcrossTheLimitGoesWhole", "12345678901234567\xE2\x99\xA0", 19, "12345678901234567"},
    {"FourByteCharacterAcrossTheLimitGoesWhole", "1234567890123456\xF0\x9F\x98\x80", 19, "1234567890123456"},
    {"FourByteCharacterEndingAtTheLimitStays", "123456789012345\xF0\x9F\x98\x80z", 19,
     "123456789012345\xF0\x9F\x98\x80"},
    {"NothingFits", "\xF0\x9F\x98\x80", 3, ""},
};

class CutText : public testing::TestWithParam<CutCase> {};

// A cut inside a character would leave stray bytes, which toModifiedUtf8() turns into replacement
// characters.
TEST_P(CutText, EndsBetweenCharacters) {
  EXPECT_EQ(cutAtCharacterBoundary(GetParam().text, GetParam().maxBytes), GetParam().kept);
}

// The prefix TextEncoding serves three fixtures; GoogleTest joins it with the fixture's name,
// which keeps the suites apart.
INSTANTIATE_TEST_SUITE_P(TextEncoding, CutText, testing::ValuesIn(kCutCases), testsupport::ParamName());

}  // namespace
