// Settings by section and key number in the program's INI file.

#include "platform/Profile.h"
#include "platform/testing/TestDesktop.h"
#include "rack/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Settings are addressed by number: the first constant is a section, the other two are keys within
// a section. Key 2 is the volume only in section 1.
constexpr int kMain = 0;
constexpr int kComponentOrder = 6;
constexpr int kVolume = 2;

// Reads the file directly, so what Settings wrote is checked without relying on its own reading.
// The marker text tells an absent key from a stored value.
std::string RawValue(const char* file, const char* section, const char* key)
{
    char text[256];
    GetPrivateProfileString(section, key, "<missing>", text, sizeof text, file);
    return text;
}

class SettingsTest : public ::testing::Test {
protected:
    // The chosen table is state shared by all calls to Settings, and one test switches it, so it
    // is set again before each test.
    void SetUp() override { Settings::UseTable(kBrisantaSettings); }
    platform::testing::TestDesktop m_desktop;
};

TEST_F(SettingsTest, AListIsWrittenWithoutATrailingComma)
{
    int order[] = { 1, 2, 3, 4 };
    Settings::WriteList(kMain, kComponentOrder, order, 4);
    EXPECT_EQ(RawValue("BRISANTA.INI", "Main Settings", "Component Order"), "1,2,3,4");
}

TEST_F(SettingsTest, ALongListKeepsTheValuesThatFitItsBuffer)
{
    std::array<int, 40> values;
    // -32768 is the longest 16-bit value: six characters, seven with its comma. Forty of them need
    // 279 characters. Only 18 whole values, 18 * 7 - 1 = 125, fit within 127, since 19 would need
    // 132.
    values.fill(-32768);
    Settings::WriteList(kMain, kComponentOrder, values.data(), static_cast<int>(values.size()));
    std::string text = RawValue("BRISANTA.INI", "Main Settings", "Component Order");
    EXPECT_LE(text.size(), 127u);
    EXPECT_EQ(text.substr(0, 14), "-32768,-32768,");
    EXPECT_NE(text.back(), ',');
}

struct ListCase {
    const char* stored; // null: no key
    std::array<int, 4> expected;
};

class ReadListTest : public SettingsTest, public ::testing::WithParamInterface<ListCase> { };

TEST_P(ReadListTest, ReadsFourValues)
{
    if (GetParam().stored)
        WritePrivateProfileString("Main Settings", "Component Order", GetParam().stored, "BRISANTA.INI");
    // The sevens show whether ReadList touched the array: they survive where nothing was read and
    // are overwritten elsewhere.
    std::array<int, 4> values { 7, 7, 7, 7 };
    Settings::ReadList(kMain, kComponentOrder, values.data(), 4);
    EXPECT_EQ(values, GetParam().expected);
}

// Missing or unreadable entries become 0 and a fifth value is ignored. Numbers keep their low 16
// bits, so 70000 - 65536 = 4464. With no key at all, the caller's values stay as they were.
INSTANTIATE_TEST_SUITE_P(Lists, ReadListTest,
    ::testing::Values(ListCase { "3,1", { 3, 1, 0, 0 } }, ListCase { "4,3,2,1,0", { 4, 3, 2, 1 } },
        ListCase { "-5, 12,x", { -5, 12, 0, 0 } }, ListCase { "70000", { 4464, 0, 0, 0 } },
        ListCase { "", { 7, 7, 7, 7 } }, ListCase { nullptr, { 7, 7, 7, 7 } }));

TEST_F(SettingsTest, NumbersAreWrittenSignedAndReadUnsigned)
{
    Settings::WriteInt(1, kVolume, -1);
    EXPECT_EQ(RawValue("BRISANTA.INI", "Mixer", "Volume"), "-1");
    // The text "-1" comes back as its 16-bit pattern, 65535, so a caller that stores negative
    // numbers has to convert the result.
    EXPECT_EQ(Settings::ReadInt(1, kVolume, 0), 0xFFFFu);
    EXPECT_EQ(Settings::ReadInt(2, kVolume, 40), 40u) << "missing key";
}

TEST_F(SettingsTest, PairsKeepTheirHalves)
{
    EXPECT_EQ(Settings::ReadPair(kMain, 5, 0x00090008), 0x00090008u) << "missing: the default";
    Settings::WritePair(kMain, 5, 5, -7);
    // The first number is the low half and the second the high half: -7 is 0xFFF9 as a WORD, so
    // the pair reads as 0xFFF90005.
    EXPECT_EQ(Settings::ReadPair(kMain, 5, 0), MAKELONG(5, static_cast<WORD>(-7)));
    WritePrivateProfileString("Main Settings", "Interval", "12", "BRISANTA.INI");
    // A value with a single number fills the low half and leaves the high half zero.
    EXPECT_EQ(Settings::ReadPair(kMain, 5, 0), 12u);
}

TEST_F(SettingsTest, StringsGoThroughTheProgramsOwnTable)
{
    // The same call with section 1 and key 8 now resolves to another file, section and key name,
    // because the table supplies all three.
    Settings::UseTable(kTromvelSettings);
    Settings::WriteString(1, 8, "F12");
    EXPECT_EQ(RawValue("TROMVEL.INI", "Hot Key", "Key"), "F12");
    char text[16];
    Settings::ReadString(1, 8, "none", text, sizeof text);
    EXPECT_STREQ(text, "F12");
}

TEST_F(SettingsTest, NumbersOutsideTheTableReadTheDefaultAndWriteNothing)
{
    // Section 5 lies outside the table, and in the next call key 10 lies outside section 0. Both
    // writes must be dropped without creating an entry.
    Settings::WriteInt(5, 0, 3);
    Settings::WriteInt(0, 10, 3);
    EXPECT_EQ(Settings::ReadInt(5, 0, 9), 9u);
    char text[16];
    Settings::ReadString(-1, 0, "dflt", text, sizeof text);
    EXPECT_STREQ(text, "dflt");
    char sections[64];
    // A null section name asks for the names of all sections; a length of 0 shows that neither
    // write reached the file.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", sections, sizeof sections, "BRISANTA.INI"), 0);
}

} // namespace
