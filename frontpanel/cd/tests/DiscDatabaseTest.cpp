// Disc titles, track names and play lists in Lyrodex.ini, as written and as a user may edit them.

#include "DiscDatabase.h"

#include "platform/AllocationFaults.h"
#include "platform/Profile.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace platform::testing;

namespace {

struct DiscDatabaseFixture : ::testing::Test {
    TestDesktop desktop;

    // A file that does not exist reads as an empty string, which the test without memory relies on
    // to show that nothing was written.
    std::string FileText() const
    {
        std::ifstream in(desktop.WindowsDir() / "Lyrodex.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the whole file. The stream is a temporary, so it is flushed and closed before the
    // next statement reads the file.
    void WriteFile(const std::string& text) const { std::ofstream(desktop.WindowsDir() / "Lyrodex.ini") << text; }
    // Gathers the tracks up to the first 0, which ends a list, and leaves the slots behind it
    // unchecked. It also expects ReadPlayList to answer 1, so it does not suit the failure case.
    static std::vector<int> List(DWORD discId)
    {
        CdPlayListEntry entries[DiscDatabase::kPlayListSlots];
        EXPECT_EQ(DiscDatabase::ReadPlayList(discId, entries), 1);
        std::vector<int> tracks;
        for (const CdPlayListEntry& e : entries) {
            const uint16_t zero = e.zero; // a packed field: compared as a value
            EXPECT_EQ(zero, 0);
            if (e.track == 0)
                break;
            tracks.push_back(e.track);
        }
        return tracks;
    }
};

} // namespace

TEST_F(DiscDatabaseFixture, SectionsAreNamedByTheDiscIdInEightDigits)
{
    EXPECT_EQ(DiscDatabase::WriteDiscTitle(1234567, "Tones"), 1);
    EXPECT_NE(FileText().find("[01234567]"), std::string::npos);
    char title[64];
    EXPECT_EQ(DiscDatabase::ReadDiscTitle(1234567, title, sizeof title), 1);
    EXPECT_STREQ(title, "Tones");
    // The id is printed as a signed number, so 0xFFFFFFFF becomes -1, and the minus sign takes one
    // of the eight places.
    DiscDatabase::WriteDiscTitle(0xFFFFFFFFu, "No drive");
    EXPECT_NE(FileText().find("[-0000001]"), std::string::npos) << "a signed number";
}

TEST_F(DiscDatabaseFixture, NamesAndTheirDefaults)
{
    char text[64];
    // An answer of 0 means that no name was stored, but the buffer is still filled with a default.
    // For a track the default carries its number.
    EXPECT_EQ(DiscDatabase::ReadDiscTitle(42, text, sizeof text), 0);
    EXPECT_STREQ(text, "Untitled");
    EXPECT_EQ(DiscDatabase::ReadTrackName(42, 7, text, sizeof text), 0);
    EXPECT_STREQ(text, "Untitled 7");
    EXPECT_EQ(DiscDatabase::WriteTrackName(42, 12, "Twelfth"), 1);
    EXPECT_NE(FileText().find("Track12=Twelfth"), std::string::npos);
    EXPECT_EQ(DiscDatabase::ReadTrackName(42, 12, text, sizeof text), 1);
    EXPECT_STREQ(text, "Twelfth");
    char small[5];
    // Five bytes hold four characters of "Untitled 99" and the closing null.
    DiscDatabase::ReadTrackName(42, 99, small, sizeof small);
    EXPECT_STREQ(small, "Unti") << "cut to the buffer";
}

TEST_F(DiscDatabaseFixture, PlayListsRoundTrip)
{
    const uint8_t tracks[] = { 3, 5, 7, 0 };
    EXPECT_EQ(DiscDatabase::WritePlayList(99, tracks), 1);
    // A blank follows each number, the last one included. The 0 that ends the array is not
    // written.
    EXPECT_NE(FileText().find("PlayList=3 5 7 \r\n"), std::string::npos) << FileText();
    EXPECT_EQ(List(99), (std::vector<int> { 3, 5, 7 }));
    const uint8_t none[] = { 0 };
    DiscDatabase::WritePlayList(99, none);
    // A stored empty list and a missing section read alike: the answer is 1 and the first slot is
    // 0.
    EXPECT_TRUE(List(99).empty());
    EXPECT_TRUE(List(100).empty()) << "no section";
}

TEST_F(DiscDatabaseFixture, HandEditedPlayLists)
{
    std::string many;
    std::vector<int> first256;
    for (int i = 0; i < 300; ++i) {
        // The numbers run from 1 to 99 and start over, so none is a 0 that would end the list
        // early or too large for a byte. 300 are written and the first 256 are expected back.
        many += std::to_string(i % 99 + 1) + " ";
        if (i < 256)
            first256.push_back(i % 99 + 1);
    }
    struct Case {
        const char* what;
        std::string value;
        std::vector<int> tracks;
    } cases[] = {
        { "two blanks give a 0, which ends the list", "3  5 ", { 3 } },
        { "no blank after the last", "4 6", { 4, 6 } },
        { "other separators", "1,2;9", { 1, 2, 9 } },
        { "a number above 255 keeps its low byte", "258 2", { 2, 2 } },
        { "a run too long for any number wraps, then keeps its low byte", "99999999999999999999 3", { 255, 3 } },
        { "words read as 0", "x 3", {} },
        { "more than 256 numbers", many, first256 },
    };
    // The section name is the id 5 in eight digits. For the numbers that do not fit a byte, 258 -
    // 256 leaves 2, and twenty nines are one less than a multiple of 256, which leaves 255.
    for (const Case& c : cases) {
        WriteFile("[00000005]\nPlayList=" + c.value + "\n");
        EXPECT_EQ(List(5), c.tracks) << c.what;
    }
}

TEST_F(DiscDatabaseFixture, WithoutMemoryTheListIsEmptyAndNothingIsWritten)
{
    const uint8_t tracks[] = { 3, 0 };
    FailAllocationsFrom(1);
    EXPECT_EQ(DiscDatabase::WritePlayList(7, tracks), 0);
    CdPlayListEntry entries[DiscDatabase::kPlayListSlots];
    // A track other than 0 is planted first, so that the 0 found afterwards shows that
    // ReadPlayList emptied the list itself even though it failed.
    entries[0].track = 9;
    EXPECT_EQ(DiscDatabase::ReadPlayList(7, entries), 0);
    EXPECT_EQ(entries[0].track, 0);
    ResetAllocationFaults();
    EXPECT_EQ(FileText(), "");
}

TEST_F(DiscDatabaseFixture, ThreeDigitListsAreCutToTheBuffer)
{
    // Each number takes three digits and a blank, so the whole list would need 256 * 4 = 1024
    // characters. The write still answers 1 although the end of the list is lost.
    std::vector<uint8_t> tracks(256, 200);
    tracks.push_back(0);
    EXPECT_EQ(DiscDatabase::WritePlayList(8, tracks.data()), 1);
    EXPECT_EQ(List(8).size(), 254u) << "1020 characters hold 254 numbers of four";
}
