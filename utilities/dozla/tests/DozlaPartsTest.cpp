// DOZLA's command line, the module description reader on crafted program files, and the song list.

#include "Dozla.h"
#include "SaverFileFixture.h"
#include "ModuleDescription.h"
#include "SongList.h"
#include "platform/testing/MidiFileBuilder.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace platform::testing;
using namespace dozla;

namespace {

// Checks three parts of the program apart from each other: the switch parser, the reader of a
// module's description and the song list. The reader's tests take a well-formed 512-byte program
// file, spoil one detail, write it into a test desktop and compare the returned code. The song
// list's tests write a play list, load it with a fixed number in place of chance, and step through
// it, since the start entry depends on that number.
TEST(DozlaCommandLine, OnlyTheExactSwitchesCount)
{
    struct Case {
        const char* line;
        SaverCommand expected;
    };
    const Case cases[] = {
        { "/c", SaverCommand::Setup },
        { "/s", SaverCommand::Run },
        { "/C", SaverCommand::None },
        { "/S", SaverCommand::None },
        { "-s", SaverCommand::None },
        { "/s ", SaverCommand::None },
        { "", SaverCommand::None },
        { nullptr, SaverCommand::None },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSaverCommand(c.line), c.expected) << (c.line ? c.line : "(null)");
}

// Stores value lowest byte first, as program headers do: 512 - 63 is 449, or 0x1C1, and goes in as
// C1 01 00 00. The index is unchecked, so at + 3 must lie inside the file.
void PutLong(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

class ModuleDescriptionTest : public ::testing::Test {
protected:
    // Returns the path under which the reader sees the file. The name is fixed, so read the result
    // before the next call.
    std::string Write(const std::vector<uint8_t>& bytes)
    {
        WriteTestFile(m_desktop.WindowsDir() / "CASE.SCR", std::string(bytes.begin(), bytes.end()));
        return "C:\\WINDOWS\\CASE.SCR";
    }
    TestDesktop m_desktop;
};

TEST_F(ModuleDescriptionTest, EveryFaultGivesItsCode)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
        int expected;
    };
    // Offsets written as 64 + n lie in the new header. That header must fit whole: at 449 it would
    // end at 513, one byte past the file, while at 448 it ends at 512 exactly, passes that check
    // and fails on the missing NE. The version bytes start as 0x0A and 0x03, for 3.10, so 0x0B in
    // the low one asks for 3.11. A name table at 412 has only 100 bytes left.
    const Case cases[] = {
        { "sound file", [](auto&) {}, 0 },
        { "shorter than the old header", [](auto& f) { f.resize(40); }, MDERR_READ },
        { "no MZ", [](auto& f) { f[0] = 'X'; }, MDERR_FORMAT },
        { "new header inside the old one", [](auto& f) { PutLong(f, 0x3C, 63); }, MDERR_HEADER },
        { "new header past the end", [](auto& f) { PutLong(f, 0x3C, 512 - 63); }, MDERR_HEADER },
        { "new header at the last place allowed", [](auto& f) { PutLong(f, 0x3C, 512 - 64); }, MDERR_FORMAT },
        { "no NE", [](auto& f) { f[65] = 'X'; }, MDERR_FORMAT },
        { "not for Windows", [](auto& f) { f[64 + 0x36] = 1; }, MDERR_HEADER },
        { "needs Windows 2", [](auto& f) { f[64 + 0x3F] = 2; }, MDERR_WINVER },
        { "needs a newer Windows", [](auto& f) { f[64 + 0x3E] = 0x0B; }, MDERR_WINVER },
        { "no name table", [](auto& f) { PutLong(f, 64 + 0x2C, 0); }, MDERR_NODESC },
        { "name table too near the end", [](auto& f) { PutLong(f, 64 + 0x2C, 512 - 100); }, MDERR_READ },
        { "name table past the end", [](auto& f) { PutLong(f, 64 + 0x2C, 0x80000000u); }, MDERR_READ },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = SaverFile("SCRNSAVE : Night Sky"); // then changed by the case
        c.change(file);
        // If the reader reported success without writing, the question mark would still be here
        // and the comparison below would fail.
        char description[128] = "?";
        EXPECT_EQ(ReadModuleDescription(Write(file).c_str(), description, sizeof description), c.expected) << c.name;
        if (c.expected == 0) {
            EXPECT_STREQ(description, "SCRNSAVE : Night Sky");
        }
    }
    char description[128];
    EXPECT_EQ(ReadModuleDescription("C:\\WINDOWS\\NONE.SCR", description, sizeof description), MDERR_OPEN);
}

TEST_F(ModuleDescriptionTest, ADescriptionTooLongForTheBufferIsLeftOut)
{
    std::string path = Write(SaverFile("SCRNSAVE : Twelve chars"));
    // The description has 23 characters and the buffer room for 15 and the end. The reader still
    // reports success, but gives an empty text and not a shortened one.
    char description[16] = "?";
    EXPECT_EQ(ReadModuleDescription(path.c_str(), description, sizeof description), 0);
    EXPECT_STREQ(description, "");
}

TEST_F(ModuleDescriptionTest, TheBuiltSaverFilesCarryTheirDescriptions)
{
    m_desktop.InstallScreenSavers();
    char description[128];
    ASSERT_EQ(ReadModuleDescription("DOZLA.SCR", description, sizeof description), 0);
    EXPECT_STREQ(description, "SCRNSAVE : Quorvan Audio");
    ASSERT_EQ(ReadModuleDescription("NIGHTSKY.SCR", description, sizeof description), 0);
    EXPECT_STREQ(description, "SCRNSAVE : Night Sky");
}

// NextSong goes on from the state LoadSongList leaves in m_list, so a test loads before it steps.
// The destructor's body runs before the members go, so the list is freed while the desktop still
// exists.
class SongListTest : public ::testing::Test {
protected:
    ~SongListTest() override { FreeSongList(m_list); }
    void WriteList(const std::string& text) { WriteTestFile(m_desktop.DriveC() / "LIST.ZML", text); }
    std::vector<std::string> Next(int count)
    {
        std::vector<std::string> songs;
        for (int i = 0; i < count; ++i) {
            // Null means there is no song; a std::string can't be built from it, so it becomes a
            // visible word.
            LPCSTR song = NextSong(m_list);
            songs.push_back(song ? song : "(none)");
        }
        return songs;
    }
    TestDesktop m_desktop;
    SongList m_list;
};

TEST_F(SongListTest, AMidiFileInAnyCaseIsTheOneSongThatRepeats)
{
    // The last value has .ZML in a folder name and still counts as a MIDI file, because the file's
    // own ending decides. The test writes none of these files, so loading doesn't need them to
    // exist.
    for (const char* value : { "C:\\MUSIC\\SONG.MID", "C:\\MUSIC\\song.mid", "C:\\MUSIC.ZML\\Song.Mid" }) {
        LoadSongList(m_list, value, [] { return 7; });
        EXPECT_EQ(m_list.count, 1) << value;
        EXPECT_EQ(Next(3), std::vector<std::string>(3, value));
    }
}

TEST_F(SongListTest, APlayListStartsAtARandomEntryAndGoesRound)
{
    WriteList("C:\\A.MID\r\nC:\\B.MID\r\nC:\\C.MID\r\n\r\n");
    LoadSongList(m_list, "C:\\LIST.ZML", [] { return 4; }); // 4 mod 3: the second entry first
    // The blank line at the end of the list adds no entry.
    EXPECT_EQ(m_list.count, 3);
    EXPECT_EQ(Next(4), (std::vector<std::string> { "C:\\B.MID", "C:\\C.MID", "C:\\A.MID", "C:\\B.MID" }));
    LoadSongList(m_list, "C:\\LIST.ZML", [] { return 3; }); // 0 - 1 wraps, then steps onto the first
    EXPECT_EQ(Next(1), std::vector<std::string> { "C:\\A.MID" });
}

TEST_F(SongListTest, ANameBetweenDoubleQuotesIsOneSongBlanksAndAll)
{
    // A quoted name ends at its closing quote, so the last one needs no line end.
    WriteList("\"C:\\MY SONGS\\TAKE ONE.MID\"\r\nC:\\NI\xD1O.MID\r\n\"C:\\LAST ONE.MID\"");
    LoadSongList(m_list, "C:\\LIST.ZML", [] { return 0; });
    EXPECT_EQ(m_list.count, 3);
    EXPECT_EQ(
        Next(3), (std::vector<std::string> { "C:\\MY SONGS\\TAKE ONE.MID", "C:\\NI\xD1O.MID", "C:\\LAST ONE.MID" }));
}

TEST_F(SongListTest, PlayListCasesThatPlayLessOrNothing)
{
    struct Case {
        const char* name;
        std::string text; // null-free contents; "-" for no file at all
        std::vector<std::string> songs;
    };
    // Outside quotes an entry counts only once white space ends it, so B.MID without a line end is
    // dropped.
    const Case cases[] = {
        { "last line without its end", "C:\\A.MID\r\nC:\\B.MID", { "C:\\A.MID" } },
        { "blanks split a path", "C:\\MY SONG.MID\r\n", { "C:\\MY", "SONG.MID" } },
        { "an unclosed quote leaves out its line", "\"C:\\MY SONG.MID\r\nC:\\A.MID\r\n", { "C:\\A.MID" } },
        { "empty quotes name nothing", "\"\" C:\\A.MID\r\n", { "C:\\A.MID" } },
        { "only white space", " \r\n\r\n", {} },
        { "empty file", "", {} },
        { "no file", "-", {} },
        { "a name too long for an entry is left out", std::string(150, 'X') + "\r\nC:\\A.MID\r\n", { "C:\\A.MID" } },
    };
    for (const Case& c : cases) {
        // The list of the case before has to go, or the case without a file would read it. With
        // the error code a failed removal doesn't throw.
        std::error_code ec;
        std::filesystem::remove(m_desktop.DriveC() / "LIST.ZML", ec);
        if (c.text != "-")
            WriteList(c.text);
        LoadSongList(m_list, "C:\\LIST.ZML", [] { return 0; });
        EXPECT_EQ(m_list.count, c.songs.size()) << c.name;
        if (c.songs.empty())
            EXPECT_EQ(NextSong(m_list), nullptr) << c.name;
        else
            EXPECT_EQ(Next(static_cast<int>(c.songs.size())), c.songs) << c.name;
    }
}

TEST_F(SongListTest, ListsThatWouldExhaustMemoryAreRefusedUnread)
{
    // A sparse file: as large as it looks, with nothing on the disk.
    const std::filesystem::path list = m_desktop.DriveC() / "LIST.ZML";
    // The file starts with a good entry, so a count of zero comes from refusing the whole list,
    // not from finding nothing in it.
    WriteList("C:\\A.MID\r\n");
    std::filesystem::resize_file(list, 3ull << 30);
    for (const char* value : { "C:\\LIST.ZML", "Z:\\dev\\zero" }) {
        LoadSongList(m_list, value, [] { return 0; });
        EXPECT_EQ(m_list.count, 0) << value;
        EXPECT_EQ(NextSong(m_list), nullptr) << value;
    }
}

TEST_F(SongListTest, AListOfMoreEntriesThanTheCountHoldsKeepsTheFirstOnes)
{
    std::string text;
    for (int i = 0; i < 70'000; ++i)
        text += "C:\\" + std::to_string(i) + ".MID\n";
    WriteList(text);
    LoadSongList(m_list, "C:\\LIST.ZML", [] { return 0; });
    // In 16 bits 70000 would wrap to 4464; the count stops at 65535 instead, and the last entry
    // kept has index 65534.
    EXPECT_EQ(m_list.count, UINT16_MAX);
    EXPECT_EQ(Next(2), (std::vector<std::string> { "C:\\0.MID", "C:\\1.MID" }));
    // Two songs are already taken, so these 65532 steps use up indexes 2 to 65533 and leave 65534
    // as the next.
    for (int i = 2; i < UINT16_MAX - 1; ++i)
        (void)NextSong(m_list);
    EXPECT_EQ(Next(2), (std::vector<std::string> { "C:\\65534.MID", "C:\\0.MID" })) << "then round again";
}

} // namespace
