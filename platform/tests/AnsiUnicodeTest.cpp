// The ANSI set against UTF-8: every ANSI character goes there and back, and whatever ANSI cannot
// spell, or is not UTF-8 at all, comes back as '?'.

#include "kernel/strings/AnsiUnicode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(AnsiUnicode, EveryAnsiCharacterGoesToUtf8AndBack)
{
    // Character 0 is left out. Both the text and the exact flag are checked, so a character
    // replaced on the way cannot pass.
    for (unsigned c = 1; c <= 0xFF; ++c) {
        const std::string ansi(1, static_cast<char>(c));
        const platform::AnsiText back = platform::Utf8ToAnsi(platform::AnsiToUtf8(ansi));
        EXPECT_TRUE(back.exact) << c;
        EXPECT_EQ(back.text, ansi) << c;
    }
    // Fixed bytes are needed too, since a round trip would also succeed if both directions were
    // wrong in the same way. These are the euro sign, the oe ligature and U with diaeresis.
    EXPECT_EQ(platform::AnsiToUtf8("\x80\x9C\xDC"), "\xE2\x82\xAC\xC5\x93\xC3\x9C");
}

struct Utf8Case {
    const char* what;
    const char* utf8;
    const char* ansi;
};

// GoogleTest finds this function by the argument's type and prints the description in place of raw
// bytes.
void PrintTo(const Utf8Case& c, std::ostream* out)
{
    *out << c.what;
}

class Utf8ToAnsiTest : public ::testing::TestWithParam<Utf8Case> { };

TEST_P(Utf8ToAnsiTest, WhatAnsiCannotSpellBecomesAQuestionMark)
{
    const platform::AnsiText result = platform::Utf8ToAnsi(GetParam().utf8);
    EXPECT_EQ(result.text, GetParam().ansi);
    EXPECT_FALSE(result.exact);
}

// A well-formed character gives one '?' however long it is, so the four bytes before ".mid" become
// one. Malformed input gives one for each bad byte: the overlong slash gives two and the surrogate
// three.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8ToAnsiTest,
    ::testing::Values(Utf8Case { "a CJK letter", "a\xE6\x9B\xB2z", "a?z" },
        Utf8Case { "a letter beyond the first plane", "\xF0\x9F\x8E\xB5.mid", "?.mid" },
        Utf8Case { "a C1 control ANSI spends on the euro sign", "\xC2\x80", "?" },
        Utf8Case { "a stray continuation byte", "a\x80z", "a?z" }, Utf8Case { "a Latin-1 byte", "Gr\xFCn", "Gr?n" },
        Utf8Case { "a sequence cut short", "a\xC3", "a?" }, Utf8Case { "an overlong slash", "\xC0\xAF", "??" },
        Utf8Case { "a surrogate", "\xED\xA0\x80", "???" }));

} // namespace
