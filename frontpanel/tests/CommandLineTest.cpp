// The command line: switches to entries, the unit order, the queries, and the lines it refuses.

#include "CommandLine.h"

#include "platform/MessageBox.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An accepted line with the answers expected for it. The fields from listFile on belong to the
// entry of `unit` and are not compared when the line names no unit.
struct ValidCase {
    const char* line;
    // Slot 0 stays 0; the units follow from slot 1 in the order the line names them. The main
    // panel, /c:p, takes no slot, so "/c:p /c:d" gives 0, 3.
    std::array<uint16_t, 5> order;
    uint8_t unit; // the entry checked
    const char* listFile; // null: none
    // 4 unless a known /m mode says otherwise; "xyz" leaves it at 4.
    uint16_t playMode;
    // Counted from 0, while the switch counts from 1: /T:2 gives 1.
    int16_t track;
    uint16_t stayStopped;
    uint16_t autoMode;
    // -1 when the line gives no interval.
    int16_t autoInterval;
};

class CommandLineTest : public ::testing::Test {
protected:
    platform::testing::TestDesktop m_desktop;
};

TEST_F(CommandLineTest, SwitchesFillOneEntryPerUnit)
{
    // A bare list name gets its unit's extension: SONGS becomes SONGS.zml for MIDI, a becomes
    // a.zsl for wave. A name with an extension, a path ending in a backslash and the CD unit's
    // "disc" stay as typed. Unknown switches and a lone slash are passed over. A unit named twice
    // takes two slots, but its first entry answers: /t:5 before /t:9 gives track 4.
    const ValidCase cases[] = {
        { "", { 0, 0, 0, 0, 0 }, kUnitMidi, nullptr, 4, 0, 0, 0, -1 },
        { "/C:MID /L:SONGS /T:2", { 0, 4, 0, 0, 0 }, kUnitMidi, "SONGS.zml", 4, 1, 0, 0, -1 },
        { "/c:midi /l:c:\\lists\\ /s", { 0, 4, 0, 0, 0 }, kUnitMidi, "c:\\lists\\", 4, 0, 1, 0, -1 },
        { "/c:d /l:tunes.lst", { 0, 3, 0, 0, 0 }, kUnitWave, "tunes.lst", 4, 0, 0, 0, -1 },
        { "/c:d /l:a", { 0, 3, 0, 0, 0 }, kUnitWave, "a.zsl", 4, 0, 0, 0, -1 },
        { "/c:cd /l:disc /m:si", { 0, 2, 0, 0, 0 }, kUnitCd, "disc", 1, 0, 0, 0, -1 },
        { "/c:d /m:single", { 0, 3, 0, 0, 0 }, kUnitWave, nullptr, 16, 0, 0, 0, -1 },
        { "/c:mix /c:c /m:sh", { 0, 1, 2, 0, 0 }, kUnitCd, nullptr, 2, 0, 0, 0, -1 },
        { "/c:c /m:loop", { 0, 2, 0, 0, 0 }, kUnitCd, nullptr, 8, 0, 0, 0, -1 },
        { "/c:c /m:a:30", { 0, 2, 0, 0, 0 }, kUnitCd, nullptr, 4, 0, 0, 1, 30 },
        { "/c:c /m:a", { 0, 2, 0, 0, 0 }, kUnitCd, nullptr, 4, 0, 0, 1, -1 },
        { "/c:c /m:m", { 0, 2, 0, 0, 0 }, kUnitCd, nullptr, 4, 0, 0, 2, -1 },
        { "/c:c /m:xyz", { 0, 2, 0, 0, 0 }, kUnitCd, nullptr, 4, 0, 0, 0, -1 },
        { "/c:p /c:d /x:skipped /s", { 0, 3, 0, 0, 0 }, kUnitWave, nullptr, 4, 0, 1, 0, -1 },
        { "/c:mix /c:c /c:d /c:mid /c:p", { 0, 1, 2, 3, 4 }, kUnitMidi, nullptr, 4, 0, 0, 0, -1 },
        { "/c:mid /t:5 /c:mid /t:9", { 0, 4, 4, 0, 0 }, kUnitMidi, nullptr, 4, 4, 0, 0, -1 },
        { "/c:d /", { 0, 3, 0, 0, 0 }, kUnitWave, nullptr, 4, 0, 0, 0, -1 },
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine line(c.line);
        ASSERT_TRUE(line.Ok());
        EXPECT_EQ(line.Order(), c.order);
        std::array<uint16_t, 5> order {};
        // Unit 0 asks for the order of the whole line, which must agree with Order().
        EXPECT_TRUE(line.Query(0, CommandLineKind::Order, order.data()));
        EXPECT_EQ(order, c.order);
        const CommandLineEntry* entry = line.EntryFor(c.unit);
        // A line without units is valid but has no entry, so queries for a unit fail and there is
        // nothing more to compare.
        if (c.order[1] == 0) {
            EXPECT_EQ(entry, nullptr);
            uint16_t value = 0;
            EXPECT_FALSE(line.Query(c.unit, CommandLineKind::Track, &value));
            continue;
        }
        ASSERT_NE(entry, nullptr);
        // Shows that a query for a list file that was not given returns 0 and leaves the buffer
        // alone.
        char path[kMaxListPath + 1] = "unchanged";
        EXPECT_EQ(line.Query(c.unit, CommandLineKind::ListFile, path), c.listFile ? 1 : 0);
        EXPECT_STREQ(path, c.listFile ? c.listFile : "unchanged");
        uint16_t mode = 0, track = 0, stay = 0, interval = 0;
        // The auto mode is received in a byte, the other numbers in words. No case expects 9, so
        // an answer that was never written shows up.
        uint8_t autoMode = 9;
        EXPECT_TRUE(line.Query(c.unit, CommandLineKind::PlayMode, &mode));
        EXPECT_TRUE(line.Query(c.unit, CommandLineKind::Track, &track));
        EXPECT_TRUE(line.Query(c.unit, CommandLineKind::StayStopped, &stay));
        EXPECT_TRUE(line.Query(c.unit, CommandLineKind::AutoMode, &autoMode));
        EXPECT_TRUE(line.Query(c.unit, CommandLineKind::AutoInterval, &interval));
        EXPECT_EQ(mode, c.playMode);
        EXPECT_EQ(static_cast<int16_t>(track), c.track);
        EXPECT_EQ(stay, c.stayStopped);
        EXPECT_EQ(autoMode, c.autoMode);
        // The word is unsigned, so -1 arrives as 65535 and the cast turns it back.
        EXPECT_EQ(static_cast<int16_t>(interval), c.autoInterval);
    }
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

TEST_F(CommandLineTest, InvalidLinesSayItOnceAndAnswerNothing)
{
    const std::string longName(146, 'x');
    // With the four characters of ".zml" this comes to kMaxListPath + 1, one too many.
    const std::string fits(kMaxListPath - 3, 'x');
    const std::string invalid[] = {
        "/l:songs",                          // a list before any unit
        "/s",                                // stay stopped before any unit
        "/c:p /s",                           // the main panel takes no options
        "/c:tape",                           // no such unit
        "/c",                                // no ':'
        "/c: mid",                           // nothing after ':'
        "/c:",                               // nothing after ':' at the end
        "/c:d /l:",                          // a list switch without a value
        "/c:d /l:/s",                        // a list switch whose value is empty
        "/c:c /m:a:",                        // an interval without a number
        "/c:mix /c:c /c:d /c:mid /c:mid",    // a fifth unit
        "/c:mid /l:" + longName,             // a list path longer than a unit keeps
        "/c:mid /l:" + fits,                 // fits only without the added extension
    };
    for (const std::string& text : invalid) {
        SCOPED_TRACE(text);
        // The desktop keeps the boxes of all lines so far, so each line is measured by the one box
        // it adds.
        const size_t before = m_desktop.MessageBoxes().size();
        const CommandLine line(text);
        EXPECT_FALSE(line.Ok());
        EXPECT_FALSE(line.Order().has_value());
        std::array<uint16_t, 5> order {};
        EXPECT_FALSE(line.Query(0, CommandLineKind::Order, order.data()));
        // Must hold before back() is used below.
        ASSERT_EQ(m_desktop.MessageBoxes().size(), before + 1);
        EXPECT_EQ(m_desktop.MessageBoxes().back().text, "Invalid Command Line.");
        EXPECT_EQ(m_desktop.MessageBoxes().back().caption, "Brisanta");
        EXPECT_EQ(m_desktop.MessageBoxes().back().style, UINT(MB_ICONINFORMATION));
    }
}

TEST_F(CommandLineTest, LongestListPathThatFitsIsKept)
{
    // The other side of the limit: with ".zml" the path is exactly kMaxListPath long, and the
    // buffer needs one more byte for the terminator.
    const std::string fits(kMaxListPath - 4, 'x');
    const CommandLine line("/c:mid /l:" + fits);
    ASSERT_TRUE(line.Ok());
    char path[kMaxListPath + 1] {};
    ASSERT_TRUE(line.Query(kUnitMidi, CommandLineKind::ListFile, path));
    EXPECT_EQ(std::string(path), fits + ".zml");
}

} // namespace
