/*
 * Checks how settings travel between typed calls and the text of the INI files. Each Setting
 * stands for a section and a key, and the tests write through one side and read through the other:
 * typed writes are checked against the raw file or the platform's profile call, and hand-written
 * text is read back through the typed calls. Single values fall back to the caller's default,
 * while lists and pairs return false and leave the caller's data as it was. The fixture's
 * TestDesktop supplies the Windows directory that holds the files, so a test without WriteIni
 * starts with no settings stored.
 */
#include "sequencer/core/SettingsStore.h"

#include "platform/Profile.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void WriteIni(const std::string& text)
    {
        // Binary mode keeps the \r\n in the text exactly as given. The temporary stream closes at
        // the end of the statement, so the text is in the file before the next read, and it
        // replaces what was there.
        std::ofstream(m_desktop.WindowsDir() / "KESMO.INI", std::ios::binary) << text;
    }
    std::string ReadIni() const
    {
        std::ifstream stream(m_desktop.WindowsDir() / "KESMO.INI", std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    platform::testing::TestDesktop m_desktop;
};

// The section and key under which a setting has to appear in the file.
struct Placement {
    Setting setting;
    const char* section;
    const char* key;
};

void PrintTo(const Placement& c, std::ostream* os)
{
    *os << c.key;
}

class SettingPlacementTest : public SettingsStoreTest, public ::testing::WithParamInterface<Placement> { };

TEST_P(SettingPlacementTest, WritesItsKeyInItsSection)
{
    const Placement& p = GetParam();
    EXPECT_STREQ(SettingSection(p.setting), p.section);
    EXPECT_STREQ(SettingsFile(p.setting), "KESMO.INI");
    WriteSettingString(p.setting, "x");
    char value[8] = {};
    // Reads through the platform call and not through ReadSettingString, so a wrong section or key
    // cannot cancel itself out between writer and reader.
    GetPrivateProfileString(p.section, p.key, "", value, sizeof value, "KESMO.INI");
    EXPECT_STREQ(value, "x");
}

INSTANTIATE_TEST_SUITE_P(EverySetting, SettingPlacementTest,
    ::testing::Values(Placement { CFG_FILE1, "Presets", "File 1" }, Placement { CFG_FILE4, "Presets", "File 4" },
        Placement { CFG_METRONOME, "Options", "Metronome" },
        Placement { CFG_SAVE_SETTINGS, "Options", "Save Settings" }, Placement { CFG_FILE_PATH, "Options", "FilePath" },
        Placement { CFG_MS_PER_CLOCK, "Sync", "msPerClock" }, Placement { CFG_SYNC_OUT_PORT, "Sync", "SyncOutPort" },
        Placement { CFG_MAX_TRACKS, "Options", "MaxTracks" }, Placement { CFG_MIDI_IN, "Options", "MidiIn" },
        Placement { CFG_WRITE_MUTED_TRACKS, "Options", "WriteMutedTracks" },
        Placement { CFG_MIDI_IS_WAVE, "Options", "MidiIsWave" }, Placement { CFG_MAIN_WINDOW, "Windows", "Main" },
        Placement { CFG_PPQ, "Options", "ppq" }, Placement { CFG_MIDI_THRU, "Thru", "MidiThru" },
        Placement { CFG_DEF_PORT, "Thru", "DefPort" }, Placement { CFG_DEF_CHAN, "Thru", "DefChan" },
        Placement { CFG_DEF_FOLLOW_TRACK, "Thru", "DefFollowTrack" },
        Placement { CFG_THRU_POOL_SIZE, "Thru", "ThruPoolSize" }, Placement { CFG_DDUR, "Metro", "ddur" },
        Placement { CFG_UDUR, "Metro", "udur" }, Placement { CFG_D_N_A, "PianoRoll", "d_n_a" },
        Placement { CFG_ONE_LINE_HELP, "Options", "DoOneLineHelp" }));

TEST_F(SettingsStoreTest, EmptyFileGivesTheCallersDefaults)
{
    WriteIni("");
    EXPECT_EQ(ReadSettingInt(CFG_PPQ, 192), 192);
    EXPECT_EQ(ReadSettingInt(CFG_MAX_TRACKS, 1000), 1000);
    EXPECT_EQ(ReadSettingInt(CFG_METRONOME, 0), 0);
    EXPECT_EQ(ReadSettingInt(CFG_MIDI_THRU, 1), 1);
    EXPECT_EQ(ReadSettingInt(CFG_THRU_POOL_SIZE, 64), 64);
    EXPECT_EQ(ReadSettingInt(CFG_DDUR, 15), 15);
    EXPECT_EQ(ReadSettingInt(CFG_UDUR, 15), 15);
    char text[16] = "junk";
    // The default is copied into the buffer even when it is empty, so the old "junk" has to go;
    // the result is the number of characters copied.
    EXPECT_EQ(ReadSettingString(CFG_MIDI_IN, "", text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

TEST_F(SettingsStoreTest, MinusOneDefaultComesBackAsSixteenBits)
{
    // Integers come back as unsigned 16-bit values, so a default of -1 reads as 65535. A caller
    // that wants the sign back has to narrow the result, as the next line does with the low byte.
    EXPECT_EQ(ReadSettingInt(CFG_DEF_CHAN, -1), 0xFFFF);
    EXPECT_EQ(static_cast<int8_t>(ReadSettingInt(CFG_DEF_CHAN, -1) & 0xFF), -1);
}

TEST_F(SettingsStoreTest, IntegersAreWrittenAsSixteenBitDecimals)
{
    WriteSettingInt(CFG_PPQ, 480);
    WriteSettingInt(CFG_DEF_CHAN, -1);
    EXPECT_EQ(ReadSettingInt(CFG_PPQ, 192), 480);
    EXPECT_EQ(ReadSettingInt(CFG_DEF_CHAN, 0), 0xFFFF);
    // The file holds the signed text -1; it turns into 0xFFFF only when it is read.
    EXPECT_NE(ReadIni().find("DefChan=-1"), std::string::npos);
}

TEST_F(SettingsStoreTest, StringsAreCutToTheBuffer)
{
    WriteSettingString(CFG_FILE_PATH, "C:\\SONGS");
    char text[5] = {};
    // Five bytes hold four characters and the terminator, and the returned count leaves the
    // terminator out.
    EXPECT_EQ(ReadSettingString(CFG_FILE_PATH, "", text, sizeof text), 4);
    EXPECT_STREQ(text, "C:\\S");
}

// The stored text and the record it should give. The first member of expected is the length, which
// is not part of the text.
struct PlacementCase {
    const char* stored;
    WindowPlacementRecord expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << "\"" << c.stored << "\"";
}

class MainPlacementTest : public SettingsStoreTest, public ::testing::WithParamInterface<PlacementCase> { };

TEST_P(MainPlacementTest, ReadsTenNumbersMissingOnesAsZero)
{
    WriteIni(std::string("[Windows]\r\nMain=") + GetParam().stored + "\r\n");
    WindowPlacementRecord placement;
    ASSERT_TRUE(ReadSettingList(CFG_MAIN_WINDOW, placement));
    const WindowPlacementRecord& e = GetParam().expected;
    // Ten numbers are stored for eleven members: length is filled in by the reader, and the first
    // stored number goes to flags.
    EXPECT_EQ(placement.length, 22);
    const int16_t got[] = { placement.flags, placement.showCommand, placement.minimizedX, placement.minimizedY,
        placement.maximizedX, placement.maximizedY, placement.normalLeft, placement.normalTop, placement.normalRight,
        placement.normalBottom };
    const int16_t want[] = { e.flags, e.showCommand, e.minimizedX, e.minimizedY, e.maximizedX, e.maximizedY,
        e.normalLeft, e.normalTop, e.normalRight, e.normalBottom };
    for (size_t i = 0; i < std::size(want); ++i)
        EXPECT_EQ(got[i], want[i]) << "number " << i;
}

// Missing numbers become 0, and a word that is no number counts as 0 but keeps its place, so "1 x
// 4" puts 4 third. In the last case 70000 keeps its low 16 bits, 70000 - 65536 = 4464, and the
// numbers after the tenth are dropped.
INSTANTIATE_TEST_SUITE_P(Lists, MainPlacementTest,
    ::testing::Values(PlacementCase { "0 1 -1 -1 -4 -4 10 20 602 335", { 22, 0, 1, -1, -1, -4, -4, 10, 20, 602, 335 } },
        PlacementCase { "2 3 5", { 22, 2, 3, 5, 0, 0, 0, 0, 0, 0, 0 } },
        PlacementCase { "7", { 22, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        PlacementCase { "1 x 4", { 22, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0 } },
        PlacementCase { "70000 1 2 3 4 5 6 7 8 9 10 11", { 22, 4464, 1, 2, 3, 4, 5, 6, 7, 8, 9 } }));

TEST_F(SettingsStoreTest, MissingOrEmptyPlacementLeavesTheRecord)
{
    WindowPlacementRecord placement;
    placement.showCommand = 9;
    // There is no file at all at this point; the second read below finds the key with nothing
    // after it. Both must return false and leave even length at its initial 0.
    EXPECT_FALSE(ReadSettingList(CFG_MAIN_WINDOW, placement));
    WriteIni("[Windows]\r\nMain=\r\n");
    EXPECT_FALSE(ReadSettingList(CFG_MAIN_WINDOW, placement));
    EXPECT_EQ(placement.showCommand, 9);
    EXPECT_EQ(placement.length, 0);
}

TEST_F(SettingsStoreTest, PlacementIsWrittenAsTenBlankSeparatedNumbers)
{
    // The leading 22 is the length and must not show up in the stored text.
    const WindowPlacementRecord placement { 22, 0, 3, -1, -1, -4, -4, 10, 20, 602, 335 };
    WriteSettingList(CFG_MAIN_WINDOW, placement);
    char text[64] = {};
    GetPrivateProfileString("Windows", "Main", "", text, sizeof text, "KESMO.INI");
    EXPECT_STREQ(text, "0 3 -1 -1 -4 -4 10 20 602 335");
}

TEST_F(SettingsStoreTest, IndexedKeyAppendsTheNumber)
{
    WriteIndexedSetting(CFG_DISABLE, 11534, "true");
    char text[10] = {};
    // The number is joined straight onto the key name, so 11534 gives disable11534 and every
    // number has a key of its own.
    GetPrivateProfileString("DisableWarnings", "disable11534", "", text, sizeof text, "KESMO.INI");
    EXPECT_STREQ(text, "true");
    EXPECT_EQ(ReadIndexedSetting(CFG_DISABLE, 11534, "", text, sizeof text), 4);
    EXPECT_EQ(ReadIndexedSetting(CFG_DISABLE, 11372, "", text, sizeof text), 0);
}

// Reads a key past the settings code. A missing key and an empty one both give an empty string.
std::string ReadKey(const char* file, const char* section, const char* key)
{
    char text[64] = {};
    GetPrivateProfileString(section, key, "", text, sizeof text, file);
    return text;
}

TEST_F(SettingsStoreTest, NumberListsAreWrittenWithABlankAfterEachNumber)
{
    const int16_t values[] = { 1, -2, 300 };
    WriteSettingNumbers(CFG_D_N_A, values, 3);
    // The raw file shows the blank that follows the last number too, just before the line end.
    EXPECT_NE(ReadIni().find("d_n_a=1 -2 300 \r\n"), std::string::npos);

    struct Case {
        const char* stored;
        std::array<int16_t, 4> expected;
    };
    // The count passed to the reader is the limit: of "4 5 6 7 8" the 8 is dropped, and a short
    // list is filled up with 0.
    const Case cases[] = {
        { "1 -2 300 ", { 1, -2, 300, 0 } },
        { "4 5 6 7 8", { 4, 5, 6, 7 } },
        { "9", { 9, 0, 0, 0 } },
        { "1 x 3", { 1, 0, 3, 0 } },
    };
    for (const Case& c : cases) {
        WriteIni(std::string("[PianoRoll]\r\nd_n_a=") + c.stored + "\r\n");
        std::array<int16_t, 4> got {};
        ASSERT_TRUE(ReadSettingNumbers(CFG_D_N_A, got.data(), 4)) << c.stored;
        EXPECT_EQ(got, c.expected) << c.stored;
    }
    WriteIni("[PianoRoll]\r\nd_n_a=\r\n");
    // The sevens show that an empty value writes nothing into the caller's array, not even zeros.
    std::array<int16_t, 4> untouched { 7, 7, 7, 7 };
    EXPECT_FALSE(ReadSettingNumbers(CFG_D_N_A, untouched.data(), 4));
    EXPECT_EQ(untouched, (std::array<int16_t, 4> { 7, 7, 7, 7 }));
}

TEST_F(SettingsStoreTest, ThreeNumbersReadBackAsOneColour)
{
    WriteSettingColor(CFG_D_N_A, 10, 20, 30);
    EXPECT_EQ(ReadKey("KESMO.INI", "PianoRoll", "d_n_a"), "10 20 30");

    struct Case {
        const char* stored;
        COLORREF expected;
    };
    // A missing part counts as 0, so "255 128" has no blue. In the last case 256 keeps the low
    // byte 0 and -1 keeps 255.
    const Case cases[] = {
        { "10 20 30", RGB(10, 20, 30) },
        { "255 128", RGB(255, 128, 0) },
        { "256 -1 3", RGB(0, 255, 3) }, // the low byte of each
    };
    for (const Case& c : cases) {
        WriteIni(std::string("[PianoRoll]\r\nd_n_a=") + c.stored + "\r\n");
        EXPECT_EQ(ReadSettingColor(CFG_D_N_A, RGB(1, 1, 1)), c.expected) << c.stored;
    }
    WriteIni("");
    EXPECT_EQ(ReadSettingColor(CFG_D_N_A, RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST_F(SettingsStoreTest, PairsAreSeparatedByAComma)
{
    WriteSettingPair(CFG_D_N_A, 3, -4);
    EXPECT_EQ(ReadKey("KESMO.INI", "PianoRoll", "d_n_a"), "3,-4");

    struct Case {
        const char* stored;
        int16_t first;
        int16_t second;
    };
    // Only the comma separates: "5 6" gives 5 and a second number of 0, while ",7" has an empty
    // first number that reads as 0.
    const Case cases[] = { { "3,-4", 3, -4 }, { "12", 12, 0 }, { "5 6", 5, 0 }, { ",7", 0, 7 } };
    for (const Case& c : cases) {
        WriteIni(std::string("[PianoRoll]\r\nd_n_a=") + c.stored + "\r\n");
        // Starting from 99 shows that both numbers are written, even the one missing from the
        // text.
        int16_t first = 99;
        int16_t second = 99;
        ASSERT_TRUE(ReadSettingPair(CFG_D_N_A, first, second)) << c.stored;
        EXPECT_EQ(first, c.first) << c.stored;
        EXPECT_EQ(second, c.second) << c.stored;
    }
    WriteIni("");
    int16_t first = 99;
    int16_t second = 99;
    EXPECT_FALSE(ReadSettingPair(CFG_D_N_A, first, second));
    EXPECT_EQ(first, 99);
}

TEST_F(SettingsStoreTest, IndexedPlacementUsesTheNumberedKey)
{
    const WindowPlacementRecord placement { 22, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    WriteIndexedSettingList(CFG_MAIN_WINDOW, 3, placement);
    EXPECT_EQ(ReadKey("KESMO.INI", "Windows", "Main3"), "1 2 3 4 5 6 7 8 9 10");
    WindowPlacementRecord read;
    ASSERT_TRUE(ReadIndexedSettingList(CFG_MAIN_WINDOW, 3, read));
    EXPECT_EQ(read.length, 22);
    EXPECT_EQ(read.flags, 1);
    EXPECT_EQ(read.normalBottom, 10);
    // Main3 is the only key written, so neither another number nor the plain Main may find it.
    EXPECT_FALSE(ReadIndexedSettingList(CFG_MAIN_WINDOW, 4, read));
    EXPECT_FALSE(ReadSettingList(CFG_MAIN_WINDOW, read));
}

// patchMap picks the file; other is the one that has to stay without the key.
struct FileChoice {
    BOOL patchMap;
    const char* file;
    const char* other;
};

void PrintTo(const FileChoice& c, std::ostream* os)
{
    *os << c.file;
}

class ProfileGroupTest : public SettingsStoreTest, public ::testing::WithParamInterface<FileChoice> { };

TEST_P(ProfileGroupTest, WritesItsKeysInTheChosenFileOnly)
{
    const FileChoice& c = GetParam();
    EXPECT_STREQ(ProfileFile(c.patchMap), c.file);
    WriteNumberedKey(c.patchMap, "Bank", 7, "seven");
    // Takes only the key name from the setting. MidiIn lands in Bank here, not in the Options
    // section where the setting itself belongs.
    WriteSectionSetting(c.patchMap, "Bank", CFG_MIDI_IN, "port");
    // The 8 selects the section Patch Maps, and the name and number join to the key Map12.
    WriteIndexedSectionKey(c.patchMap, 8, "Map", 12, "twelve");

    EXPECT_EQ(ReadKey(c.file, "Bank", "7"), "seven");
    EXPECT_EQ(ReadKey(c.file, "Bank", "MidiIn"), "port");
    EXPECT_EQ(ReadKey(c.file, "Patch Maps", "Map12"), "twelve");
    EXPECT_EQ(ReadKey(c.other, "Bank", "7"), "");

    char text[32] = {};
    EXPECT_EQ(ReadNumberedKey(c.patchMap, "Bank", 7, "", text, sizeof text), 5);
    EXPECT_STREQ(text, "seven");
    EXPECT_EQ(ReadSectionSetting(c.patchMap, "Bank", CFG_MIDI_IN, "", text, sizeof text), 4);
    EXPECT_STREQ(text, "port");
    EXPECT_EQ(ReadIndexedSectionKey(c.patchMap, 8, "Map", 12, "", text, sizeof text), 6);
    EXPECT_STREQ(text, "twelve");
    // Key 8 was never written, so the default is copied and its four characters are counted.
    EXPECT_EQ(ReadNumberedKey(c.patchMap, "Bank", 8, "none", text, sizeof text), 4);
    EXPECT_STREQ(text, "none");

    // Names come one after another, each with its own null: "7" takes 2 bytes and "MidiIn" 7,
    // which makes 9. One more null closes the list and is not counted, so the comparison covers 10
    // bytes.
    EXPECT_EQ(ReadSectionKeyNames(c.patchMap, "Bank", text, sizeof text), 9);
    EXPECT_EQ(std::string(text, 10), std::string("7\0MidiIn\0", 10));
    EXPECT_EQ(ReadSectionKeyNames(c.patchMap, "Nothing", text, sizeof text), 0);
}

INSTANTIATE_TEST_SUITE_P(BothFiles, ProfileGroupTest,
    ::testing::Values(FileChoice { TRUE, "KXPatch.ini", "KESMO.INI" }, FileChoice { FALSE, "KESMO.INI", "KXPatch.ini" }));

} // namespace
