/*
 * Checks the Windows 3.x style string functions: formatting, copying, comparing, case conversion,
 * stepping, OEM conversion and character classes. Most checks are tables of cases run through one
 * parameterised test per table, with a PrintTo beside each table's type so that a failure shows
 * readable text. Integers without an l prefix count as 16 bits, and characters are single bytes of
 * the Windows ANSI set, so the expected values depend on neither the host's int size nor its
 * locale. Buffers are often filled with 'Z' beforehand to expose a missing NUL or a write too far.
 */
#include "platform/Strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// Holds a whole call instead of its arguments, because a variable argument list cannot be kept in
// a table. Lambdas without captures convert to this plain function pointer.
struct FormatCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    int (*format)(char* buffer);
    const char* expected;
};

// Without l only the low 16 bits count: 0x12345 leaves 0x2345, which is 9029; 0x18000 leaves
// 0x8000, which is -32768 when signed; and 70000 - 65536 gives 4464. With l all 32 bits are used.
const FormatCase kFormatCases[] = {
    { "DecimalUsesLow16Bits", [](char* b) { return wsprintf(b, "%d", 0x12345); }, "9029" },
    { "DecimalLow16BitsSigned", [](char* b) { return wsprintf(b, "%d", 0x18000); }, "-32768" },
    { "DecimalNegative", [](char* b) { return wsprintf(b, "%d", -1); }, "-1" },
    { "IntegerLikeDecimal", [](char* b) { return wsprintf(b, "%i", 0x1FFFF); }, "-1" },
    { "UnsignedUsesLow16Bits", [](char* b) { return wsprintf(b, "%u", 70000); }, "4464" },
    { "UnsignedOfNegative", [](char* b) { return wsprintf(b, "%u", -1); }, "65535" },
    { "HexUsesLow16Bits", [](char* b) { return wsprintf(b, "%x", 0xABCDE); }, "bcde" },
    { "HexUpperCase", [](char* b) { return wsprintf(b, "%X", 0xBEEF); }, "BEEF" },
    { "LongNegative", [](char* b) { return wsprintf(b, "%ld", int32_t { -100000 }); }, "-100000" },
    { "LongMinimum", [](char* b) { return wsprintf(b, "%ld", INT32_MIN); }, "-2147483648" },
    { "LongUnsigned", [](char* b) { return wsprintf(b, "%lu", uint32_t { 4000000000u }); }, "4000000000" },
    { "LongHex", [](char* b) { return wsprintf(b, "%lX", uint32_t { 0xDEADBEEF }); }, "DEADBEEF" },
    { "LongZeroPadded", [](char* b) { return wsprintf(b, "%08ld", int32_t { 12345 }); }, "00012345" },
    { "LongZeroPaddedNegative", [](char* b) { return wsprintf(b, "%08ld", int32_t { -12345 }); }, "-0012345" },
    { "RightAligned", [](char* b) { return wsprintf(b, "%5d|", 42); }, "   42|" },
    { "LeftAligned", [](char* b) { return wsprintf(b, "%-5d|", 42); }, "42   |" },
    { "LeftAlignBeatsZeroPad", [](char* b) { return wsprintf(b, "%-05d|", 42); }, "42   |" },
    { "WidthSmallerThanNumber", [](char* b) { return wsprintf(b, "%2d", 12345); }, "12345" },
    { "MinutesAndSeconds", [](char* b) { return wsprintf(b, "%2d:%02d", 3, 7); }, " 3:07" },
    { "AlternateHex", [](char* b) { return wsprintf(b, "%#x", 255); }, "0xff" },
    { "AlternateHexZeroPadded", [](char* b) { return wsprintf(b, "%#06X", 255); }, "0X00FF" },
    { "AlternateHexOfZero", [](char* b) { return wsprintf(b, "%#x", 0); }, "0" },
    { "NumberPrecision", [](char* b) { return wsprintf(b, "%.4d", -7); }, "-0007" },
    { "StringPrecision", [](char* b) { return wsprintf(b, "%.3s", "abcdef"); }, "abc" },
    { "StringWidthAndPrecision", [](char* b) { return wsprintf(b, "%-6.2s|", "abcdef"); }, "ab    |" },
    { "StringRightAligned", [](char* b) { return wsprintf(b, "%4s", "ab"); }, "  ab" },
    { "NullString", [](char* b) { return wsprintf(b, "%s", static_cast<const char*>(nullptr)); }, "(null)" },
    { "Character", [](char* b) { return wsprintf(b, "[%c]", 'A'); }, "[A]" },
    { "CharacterWidth", [](char* b) { return wsprintf(b, "%3c", 'A'); }, "  A" },
    { "Percent", [](char* b) { return wsprintf(b, "100%%"); }, "100%" },
    { "UnknownConversionCopied", [](char* b) { return wsprintf(b, "a%qb"); }, "aqb" },
    { "TrailingPercentDropped", [](char* b) { return wsprintf(b, "abc%"); }, "abc" },
    { "SeveralArguments", [](char* b) { return wsprintf(b, "%s=%d %u", "x", -5, 0x10005); }, "x=-5 5" },
};

// GoogleTest finds this by argument type and prints the expected text instead of the struct's raw
// bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << '"' << c.expected << '"';
}

class WsprintfTest : public ::testing::TestWithParam<FormatCase> { };

TEST_P(WsprintfTest, Formats)
{
    char buffer[64];
    // If the NUL were not written, the comparison would run on into the Z's and fail.
    std::memset(buffer, 'Z', sizeof buffer);
    int length = GetParam().format(buffer);
    EXPECT_STREQ(buffer, GetParam().expected);
    // The returned length leaves out the NUL.
    EXPECT_EQ(length, static_cast<int>(std::strlen(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(Cases, WsprintfTest, ::testing::ValuesIn(kFormatCases),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(WsprintfLimitTest, OutputStopsAt1024CharactersWithTheNul)
{
    // The 2000 letters alone pass the limit, so the 5 after them never reaches the buffer. The
    // returned length is one less than the limit, as the NUL takes the last place.
    std::string longText(2000, 'a');
    char buffer[2048];
    std::memset(buffer, 'Z', sizeof buffer);

    EXPECT_EQ(wsprintf(buffer, "%s%d", longText.c_str(), 5), kMaxFormattedChars - 1);
    EXPECT_EQ(buffer[kMaxFormattedChars - 1], '\0');
    // The first byte past the limit keeps its fill, so nothing was written beyond the NUL.
    EXPECT_EQ(buffer[kMaxFormattedChars], 'Z');

    EXPECT_EQ(wsprintf(buffer, "%1500d", 5), kMaxFormattedChars - 1);
    // The number would be 1499 blanks and then the 5; the cut falls among the blanks, so the last
    // character kept is a blank.
    EXPECT_EQ(buffer[kMaxFormattedChars - 2], ' ');
}

// Turns a variable argument call into the va_list that wvsprintf takes. The length is kept in a
// variable because va_end has to run before the return.
int FormatThroughList(char* buffer, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return length;
}

TEST(WsprintfLimitTest, ListFormTakesTheSameArguments)
{
    char buffer[32];
    // 0x10001 is cut to 1 in the list form too, and the result counts 1 + 1 + 6 + 1 + 1 = 10
    // characters.
    EXPECT_EQ(FormatThroughList(buffer, "%d/%ld/%s", 0x10001, int32_t { -70000 }, "x"), 10);
    EXPECT_STREQ(buffer, "1/-70000/x");
}

TEST(WsprintfLimitTest, NullBufferOrFormatWritesNothing)
{
    char buffer[4] = "abc";
    EXPECT_EQ(wsprintf(nullptr, "%d", 1), 0);
    EXPECT_EQ(wsprintf(buffer, nullptr), 0);
    // The buffer held "abc", so a null format still stores a NUL at its start, though the returned
    // length is 0.
    EXPECT_STREQ(buffer, "");
}

TEST(LstrTest, CopyConcatenateAndLength)
{
    char buffer[16];
    EXPECT_EQ(lstrcpy(buffer, "abc"), buffer);
    EXPECT_EQ(lstrcat(buffer, "def"), buffer);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(lstrlen(buffer), 6);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrcpy(buffer, nullptr), nullptr);
    // The copy from a null source returned null and left the earlier text alone.
    EXPECT_STREQ(buffer, "abcdef");
}

TEST(LstrTest, CopyWithLimitAlwaysTerminates)
{
    char buffer[8];
    // The limit counts the NUL: 4 allows three letters, 1 allows the NUL alone, and 0 writes
    // nothing at all, not even a NUL.
    lstrcpyn(buffer, "abcdef", 4);
    EXPECT_STREQ(buffer, "abc");
    lstrcpyn(buffer, "ab", 8);
    EXPECT_STREQ(buffer, "ab");
    lstrcpyn(buffer, "abcdef", 1);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "keep");
    lstrcpyn(buffer, "abcdef", 0);
    EXPECT_STREQ(buffer, "keep");
}

// Expected results are exactly -1, 0 or 1, not merely a sign, since the test compares them for
// equality.
struct CompareCase {
    const char* first;
    const char* second;
    int exact; // lstrcmp
    int folded; // lstrcmpi
};

// The two columns can disagree: 'a' (0x61) sorts after 'B' (0x42) by byte, but before it once case
// is folded. A null string compares equal to an empty one.
const CompareCase kCompareCases[] = {
    { "abc", "abc", 0, 0 },
    { "abc", "abd", -1, -1 },
    { "ab", "abc", -1, -1 },
    { "static", "STATIC", 1, 0 },
    { "3DFrame", "3dframe", -1, 0 },
    { "a", "B", 1, -1 },
    { "\xE9", "z", 1, 1 }, // unsigned bytes: e acute sorts after z
    { "\xC9t\xE9", "\xE9T\xC9", -1, 0 }, // accented capitals fold too
    { "\x8A", "\x9A", -1, 0 }, // S caron
    { "\xC4", "b", 1, 1 }, // A diaeresis folds to 0xE4, above 'b'
    { nullptr, "", 0, 0 },
};

// Characters beyond ASCII as hex, so they print the same everywhere.
std::string Printable(const char* text)
{
    if (!text)
        return "null";
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        // A plain char may be signed; 0xE9 would then be negative and print as FFFFFFE9.
        auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7F) {
            out += *p;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        }
    }
    return out + '"';
}

void PrintTo(const CompareCase& c, std::ostream* os)
{
    *os << Printable(c.first) << " vs " << Printable(c.second);
}

class CompareTest : public ::testing::TestWithParam<CompareCase> { };

TEST_P(CompareTest, ComparesUnsignedBytes)
{
    EXPECT_EQ(lstrcmp(GetParam().first, GetParam().second), GetParam().exact);
    EXPECT_EQ(lstrcmpi(GetParam().first, GetParam().second), GetParam().folded);
    // Swapping the strings must turn the sign around, and equal strings must stay at 0.
    EXPECT_EQ(lstrcmpi(GetParam().second, GetParam().first), -GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareTest, ::testing::ValuesIn(kCompareCases));

// Builds the other form of argument that AnsiUpper and AnsiLower take: a character in the low byte
// of the pointer, with zeros above it. Such a value must never be dereferenced. Taking an unsigned
// char keeps 0xC9 from being sign-extended into what looks like an address.
LPSTR CharacterForm(unsigned char c)
{
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c));
}

TEST(AnsiCaseTest, ConvertsStringsInPlace)
{
    // Case pairs do not all lie 0x20 apart: 0xFF pairs with 0x9F and 0x9C with 0x8C.
    char text[] = "hello \xE9\xFF\x9C\xDF\xB5\xF7";
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "HELLO \xC9\x9F\x8C\xDF\xB5\xF7"); // sharp s, micro and division sign stay
    AnsiLower(text);
    EXPECT_STREQ(text, "hello \xE9\xFF\x9C\xDF\xB5\xF7");
    // Adding 0x20 blindly would turn the multiplication sign 0xD7 into 0xF7, the division sign.
    char capitals[] = "\xC0\xD7\xDE";
    AnsiLower(capitals);
    EXPECT_STREQ(capitals, "\xE0\xD7\xFE"); // the multiplication sign stays
}

TEST(AnsiCaseTest, CharacterFormConvertsOneCharacter)
{
    EXPECT_EQ(AnsiUpper(CharacterForm('a')), CharacterForm('A'));
    EXPECT_EQ(AnsiUpper(CharacterForm('1')), CharacterForm('1'));
    EXPECT_EQ(AnsiLower(CharacterForm(0xC9)), CharacterForm(0xE9));
    EXPECT_EQ(AnsiLower(CharacterForm('Q')), CharacterForm('q'));
}

TEST(AnsiCaseTest, BufferFormsConvertExactlyTheLength)
{
    char buffer[] = { 'a', 'b', '\0', 'c', 'd' };
    // The length of 4 reaches past the NUL to 'c' but stops before 'd', which stays small.
    EXPECT_EQ(AnsiUpperBuff(buffer, 4), 4);
    // Both strings are built with a length, since a C string comparison would end at the NUL.
    EXPECT_EQ(std::string(buffer, 5), std::string("AB\0Cd", 5));
    EXPECT_EQ(AnsiLowerBuff(buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\0cd", 5));
}

TEST(AnsiStepTest, NextStopsOnTheNulAndPreviousAtTheStart)
{
    const char* text = "ab";
    EXPECT_EQ(AnsiNext(text), text + 1);
    EXPECT_EQ(AnsiNext(text + 2), text + 2);
    EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
    EXPECT_EQ(AnsiPrev(text, text), text);
    EXPECT_EQ(AnsiNext(nullptr), nullptr);
}

TEST(OemConversionTest, PlainAsciiRoundTripsUnchanged)
{
    std::string ascii;
    // Starts at 1 because a 0 would end the string before the other characters.
    for (int c = 1; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    // One byte more than the text, filled with 'Z', so the comparison fails unless the conversion
    // writes the NUL itself.
    std::string oem(ascii.size() + 1, 'Z');
    AnsiToOem(ascii.c_str(), oem.data());
    EXPECT_STREQ(oem.c_str(), ascii.c_str());
    std::string back(ascii.size() + 1, 'Z');
    OemToAnsi(oem.c_str(), back.data());
    EXPECT_STREQ(back.c_str(), ascii.c_str());
}

struct OemCase {
    unsigned char ansi;
    unsigned char oem;
};

// Characters both sets have, so each one comes back as it went.
const OemCase kSharedCharacters[] = {
    { 0xE9, 0x82 }, // e acute
    { 0xFC, 0x81 }, // u diaeresis
    { 0xC4, 0x8E }, // A diaeresis
    { 0xF1, 0xA4 }, // n tilde
    { 0xC7, 0x80 }, // C cedilla
    { 0xDF, 0xE1 }, // sharp s
    { 0xA3, 0x9C }, // pound sign
};

void PrintTo(const OemCase& c, std::ostream* os)
{
    *os << "ANSI " << std::hex << unsigned { c.ansi } << " OEM " << unsigned { c.oem };
}

class OemSharedTest : public ::testing::TestWithParam<OemCase> { };

TEST_P(OemSharedTest, RoundTrips)
{
    char text[] = { static_cast<char>(GetParam().ansi), '\0' };
    // Source and destination are the same buffer, which works because one byte becomes one byte.
    AnsiToOem(text, text);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), GetParam().oem);
    OemToAnsi(text, text);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), GetParam().ansi);
}

INSTANTIATE_TEST_SUITE_P(Cases, OemSharedTest, ::testing::ValuesIn(kSharedCharacters));

TEST(OemConversionTest, MissingCharactersBecomeCloseOnesOrQuestionMarks)
{
    // A and O lose their accent and stroke, the curly quote becomes a straight one, and the euro
    // sign has no near match and becomes a question mark.
    char ansi[] = "\xC0\xD8\x93\x80";
    char oem[sizeof ansi];
    AnsiToOem(ansi, oem);
    EXPECT_STREQ(oem, "AO\"?");

    // The other way round, OEM line-drawing and shading characters are replaced by ASCII
    // look-alikes.
    char boxes[] = "\xDA\xC4\xB3\xB0";
    OemToAnsi(boxes, boxes);
    EXPECT_STREQ(boxes, "+-|#");
}

TEST(OemConversionTest, BufferFormsGoPastNuls)
{
    char buffer[] = { '\xE9', '\0', '\xFC' };
    // The count of 3 includes the NUL in the middle, so the character after it is converted as
    // well.
    AnsiToOemBuff(buffer, buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), std::string("\x82\0\x81", 3));
    OemToAnsiBuff(buffer, buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), std::string("\xE9\0\xFC", 3));
}

struct ClassCase {
    char character;
    bool alpha;
    bool upper;
    bool lower;
    bool alphaNumeric;
};

// A letter need not have a case: the feminine ordinal counts as alpha but as neither upper nor
// lower. Sharp s is lower although AnsiUpper leaves it as it is.
const ClassCase kClassCases[] = {
    { 'a', true, false, true, true }, // a small letter
    { 'Z', true, true, false, true }, // a capital
    { '5', false, false, false, true }, // a digit
    { ' ', false, false, false, false }, // a blank
    { '\xE9', true, false, true, true }, // e acute
    { '\xC9', true, true, false, true }, // E acute
    { '\xDF', true, false, true, true }, // sharp s
    { '\xD7', false, false, false, false }, // multiplication sign
    { '\xAA', true, false, false, true }, // feminine ordinal
    { '\x9F', true, true, false, true }, // Y diaeresis
};

void PrintTo(const ClassCase& c, std::ostream* os)
{
    *os << "character " << std::hex << unsigned { static_cast<unsigned char>(c.character) };
}

class CharClassTest : public ::testing::TestWithParam<ClassCase> { };

TEST_P(CharClassTest, Classifies)
{
    const ClassCase& c = GetParam();
    // A true result may be any nonzero value, so it is reduced to a bool before it is compared.
    EXPECT_EQ(IsCharAlpha(c.character) != 0, c.alpha);
    EXPECT_EQ(IsCharUpper(c.character) != 0, c.upper);
    EXPECT_EQ(IsCharLower(c.character) != 0, c.lower);
    EXPECT_EQ(IsCharAlphaNumeric(c.character) != 0, c.alphaNumeric);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharClassTest, ::testing::ValuesIn(kClassCases));

} // namespace
