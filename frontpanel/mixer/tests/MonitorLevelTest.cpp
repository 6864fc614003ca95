// The monitor level against the simulated controller chip and codec: detection of both variants,
// the codec's base, the loopback values, the exact port accesses and the INI round trip.

#include "MonitorLevel.h"
#include "platform/Profile.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::testing;
namespace quanz = platform::quanz;

namespace {

// The level, loaded flag and unlock value are static in MonitorLevel.cpp and outlive a test, so
// they are reset on both sides of each one.
class MonitorLevelTest : public ::testing::Test {
protected:
    MonitorLevelTest() { ResetMonitorLevel(); }
    ~MonitorLevelTest() override { ResetMonitorLevel(); }
    // Reads the entry as text, so that a test compares the very digits SaveMonitorLevel wrote.
    std::string Stored()
    {
        char text[16] = "";
        GetPrivateProfileString("DURNOVA", "Monitor", "", text, sizeof text, "BRISANTA.INI");
        return text;
    }
    TestDesktop m_desktop;
};

TEST_F(MonitorLevelTest, FindsEitherVariantWithItsOwnUnlockValueOrNone)
{
    // The simulated register holds 0xA0 above the answer bits. Detection has to mask those off
    // before comparing, while the access log shows the whole byte.
    const uint8_t first = 0xA0 | quanz::kAnswerFirst;
    const uint8_t second = 0xA0 | quanz::kAnswerSecond;
    struct Case {
        ControllerVariant variant;
        int found;
        std::vector<ControllerAccess> accesses;
    };
    // The access lists pin the order of the tries: the first variant is found with one unlock and
    // one read, and the second unlock value is written only after the first got no answer.
    const Case cases[] = {
        { ControllerVariant::First, 1,
            { { quanz::kIndexPort, quanz::kUnlockFirst, true, true }, { 0xF8F, first, false, true } } },
        { ControllerVariant::Second, 1,
            { { quanz::kIndexPort, quanz::kUnlockFirst, true, true }, { 0xF8F, 0xFF, false, true },
                { quanz::kIndexPort, quanz::kUnlockSecond, true, true }, { 0xF8F, second, false, true } } },
        { ControllerVariant::Absent, 0,
            { { quanz::kIndexPort, quanz::kUnlockFirst, true, true }, { 0xF8F, 0xFF, false, true },
                { quanz::kIndexPort, quanz::kUnlockSecond, true, true }, { 0xF8F, 0xFF, false, true } } },
    };
    for (const Case& c : cases) {
        UseSoundController(c.variant);
        EXPECT_EQ(DetectQuanzChip(), c.found);
        EXPECT_EQ(ControllerAccesses(), c.accesses);
        // The unlock value kept is the variant's, or the first when none answered.
        ClearControllerAccesses();
        (void)GetCodecBase();
        // GetCodecBase writes the kept unlock value as its first access, so entry 0 shows it. With
        // no chip the second try has just stored kUnlockSecond, and seeing kUnlockFirst proves
        // that DetectQuanzChip put it back.
        ASSERT_FALSE(ControllerAccesses().empty());
        EXPECT_EQ(ControllerAccesses()[0].value,
            c.variant == ControllerVariant::Second ? quanz::kUnlockSecond : quanz::kUnlockFirst);
    }
}

TEST_F(MonitorLevelTest, TheCodecBaseComesFromRegisterOne)
{
    // Bit 7 enables the codec and bits 4 and 5 choose the base: 0x90 gives index 1, hence 0xE80.
    // 0xBF shows that the low four bits do not matter, and 0x30 that a chosen base counts for
    // nothing without the enable bit.
    const std::pair<uint8_t, WORD> cases[] = {
        { 0x80, 0x530 }, { 0x90, 0xE80 }, { 0xA0, 0xF40 }, { 0xB0, 0x604 }, { 0xBF, 0x604 }, { 0x00, 0 }, { 0x30, 0 },
    };
    for (auto [reg, base] : cases) {
        UseSoundController(ControllerVariant::First, reg);
        ASSERT_EQ(DetectQuanzChip(), 1);
        EXPECT_EQ(GetCodecBase(), base) << std::hex << int(reg);
    }
}

TEST_F(MonitorLevelTest, TheLevelBecomesTheLoopbackAttenuation)
{
    // The pairs sit on the edges of the 2048-wide steps: 2047 >> 11 is 0, giving (127 - 96) * 4 +
    // 1 = 125, while 2048 is one step up and gives 121.
    const std::pair<DWORD, uint8_t> cases[] = {
        { 0, 0 }, { 1, 125 }, { 2047, 125 }, { 2048, 121 }, { 32768, 61 }, { 61440, 5 }, { 63487, 5 }, { 63488, 1 }, { 65535, 1 },
        { 0xFFFF0000, 0 }, // only the left word counts
    };
    UseSoundController(ControllerVariant::First);
    ASSERT_EQ(DetectQuanzChip(), 1);
    for (auto [level, value] : cases) {
        EXPECT_EQ(SetMonitorLevel(0, level), 0);
        EXPECT_EQ(CodecRegister(quanz::kCodecLoopback), value) << level;
    }
}

TEST_F(MonitorLevelTest, ASetReadsTheCodecBaseMaskedThenWritesTheCodecRegister)
{
    UseSoundController(ControllerVariant::Second, 0x90);
    ASSERT_EQ(DetectQuanzChip(), 1);
    ClearControllerAccesses();
    SetMonitorLevel(0, 65535);
    // The unlock and the register read are masked as a pair; the two codec writes come after
    // interrupts are back on. The last value, 1, is the loopback on with no attenuation.
    EXPECT_EQ(ControllerAccesses(),
        (std::vector<ControllerAccess> { { quanz::kIndexPort, quanz::kUnlockSecond, true, true },
            { quanz::kConfigPort + 1, 0x90, false, true }, { 0xE80 + 4, quanz::kCodecLoopback, true, false },
            { 0xE80 + 5, 1, true, false } }));

    // Without a codec the level is kept and nothing else is written.
    UseSoundController(ControllerVariant::First, 0x00);
    ASSERT_EQ(DetectQuanzChip(), 1);
    ClearControllerAccesses();
    SetMonitorLevel(0, 4000);
    // The two accesses are the unlock and the register read; a base of 0 skips both codec writes.
    EXPECT_EQ(ControllerAccesses().size(), 2u);
    SaveMonitorLevel();
    EXPECT_EQ(Stored(), "2000");
}

TEST_F(MonitorLevelTest, TheLevelGoesToTheIniFileHalvedAndComesBackDoubled)
{
    UseSoundController(ControllerVariant::First);
    ASSERT_EQ(DetectQuanzChip(), 1);
    SetMonitorLevel(0, 12345);
    SaveMonitorLevel();
    EXPECT_EQ(Stored(), "6172");
    // Drops the kept level, so that the value read below can only come from the file.
    ResetMonitorLevel();
    ASSERT_EQ(DetectQuanzChip(), 1);
    DWORD value = 0;
    EXPECT_EQ(GetMonitorLevel(0, &value), 0);
    EXPECT_EQ(value, 12344u); // the lowest bit is lost
    // The first read also sets the codec, since loading goes through SetMonitorLevel: 12344 >> 11
    // is 6, so the register gets (127 - 102) * 4 + 1 = 101.
    EXPECT_EQ(CodecRegister(quanz::kCodecLoopback), 4 * (127 - (0x60 | (12344 >> 11))) + 1);
    // Later reads answer the kept level without reading the file again.
    WritePrivateProfileString("DURNOVA", "Monitor", "5", "BRISANTA.INI");
    EXPECT_EQ(GetMonitorLevel(0, &value), 0);
    EXPECT_EQ(value, 12344u);

    // Values past 32767 wrap in 16 bits when doubled.
    for (auto [stored, level] : { std::pair { "32767", 65534u }, std::pair { "40000", 14464u }, std::pair { "x", 0u } }) {
        // Without the reset the loaded flag would keep the read from looking at the new entry.
        // 40000 doubled is 80000, less 65536 leaves 14464; text that is no number reads as 0.
        ResetMonitorLevel();
        WritePrivateProfileString("DURNOVA", "Monitor", stored, "BRISANTA.INI");
        EXPECT_EQ(GetMonitorLevel(0, &value), 0);
        EXPECT_EQ(value, level) << stored;
    }
}

// Saving does not load first: the 1000 in the file is replaced by the level in memory, still 0
// because nothing has read it. To keep a stored level, read it before saving.
TEST_F(MonitorLevelTest, WithoutTheChipTheSaveStillWritesTheKeptZero)
{
    WritePrivateProfileString("DURNOVA", "Monitor", "1000", "BRISANTA.INI");
    UseSoundController(ControllerVariant::Absent);
    EXPECT_EQ(DetectQuanzChip(), 0);
    SaveMonitorLevel();
    EXPECT_EQ(Stored(), "0");
}

} // namespace
