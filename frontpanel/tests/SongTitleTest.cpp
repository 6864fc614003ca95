// The MIDI player's song title: every '&' doubled so the title frame shows it literally, walked by
// characters so the second byte of a two-byte character is never taken for one.

#include "MidiPanel.h"

#include <gtest/gtest.h>

namespace {

BOOL NoLeadBytes(BYTE)
{
    return FALSE;
}

// A two-byte code page whose lead bytes are 0x81 to 0x9F.
BOOL LeadBytesFrom81(BYTE byte)
{
    return byte >= 0x81 && byte <= 0x9F;
}

struct TitleCase {
    const char* text;
    LeadBytePredicate leads;
    const char* shown;
};

class SongTitleTest : public ::testing::TestWithParam<TitleCase> { };

TEST_P(SongTitleTest, AmpersandsAreDoubledByCharacters)
{
    EXPECT_EQ(DoubleAmpersands(GetParam().text, GetParam().leads), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Titles, SongTitleTest,
    ::testing::Values(TitleCase { "SONG.MID", &NoLeadBytes, "SONG.MID" },
        TitleCase { "R&B.MID", &NoLeadBytes, "R&&B.MID" }, TitleCase { "&&", &NoLeadBytes, "&&&&" },
        TitleCase { "&", &NoLeadBytes, "&&" }, TitleCase { "", &NoLeadBytes, "" },
        TitleCase { "(Untitled)", &NoLeadBytes, "(Untitled)" },
        // A trail byte equal to '&' belongs to its character; the '&' after it is doubled.
        TitleCase { "\x81&&X", &LeadBytesFrom81, "\x81&&&X" },
        // A lead byte at the end has no trail to take.
        TitleCase { "A&\x81", &LeadBytesFrom81, "A&&\x81" },
        // Without the two-byte code page the same bytes are two characters.
        TitleCase { "\x81&", &NoLeadBytes, "\x81&&" }));

TEST(SongTitleLengthTest, ATitleOfAmpersandsOnlyIsDoubledWhole)
{
    const std::string text(40, '&');
    EXPECT_EQ(DoubleAmpersands(text, &NoLeadBytes), std::string(80, '&'));
}

} // namespace
