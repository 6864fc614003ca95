// The channel table each card profile builds: channel, kind, parameter and function family.

#include "CardFixture.h"
#include "ChannelSnapshot.h"
#include "cardmixer/MixerLine.h"

#include <fstream>

using namespace cardmixer;
using namespace cardmixer::testing;

namespace {

// Reduces a card's whole binding to one string, so that a test can compare or print the channel
// table in a single step.
class BindingSnapshotTest : public CardFixture {
protected:
    // Expects card state and detection to have been reset by the caller, since it clears nothing
    // itself. On return CardType still holds the type of the card just built, which both tests
    // read afterwards.
    std::string Build(const char* profile, const char* id)
    {
        // The card has to be chosen before anything is bound, because the table in the snapshot
        // depends on it.
        Choose(platform::testing::CardProfileNamed(profile), id);
        // Null window and instance handles are enough here: the test looks at the bindings and
        // waits for no notification.
        StartMixerNotifications(HWND(), HINSTANCE());
        // Nothing reads this line, but it is built before the snapshot and stays alive until the
        // string has been made.
        MixerLine first(MCH_MASTER);
        return Snapshot();
    }
};

// One expected card: the first two fields are the input to Build, the last two what must come out
// of it.
struct Row {
    const char* profile;
    // Tells apart cards that share a profile: ITEMS appears three times and gives type 12 with
    // BEET, 1 with DUMMY and 24 with PACKBELL.
    const char* id;
    // Checked apart from the text, because the snapshot does not contain the type.
    int type;
    const char* snapshot;
};

// Reviewed line by line against the tables; an empty id lets the guess find the card.
const Row kRows[] = {
    { "VOLUMEONLY", "FOCUS", 11,
        "4 3 0 aux\n"
        "6 3 1 aux\n" },
    { "SB16", "", 25,
        "1 3 0 aux\n"
        "2 3 5 aux\n"
        "3 3 4 aux\n"
        "4 3 1 aux\n"
        "6 3 2 aux\n"
        "7 1 1 PrivateSwitch\n"
        "10 3 3 aux\n"
        "11 1 6 InputBits\n"
        "12 1 2 InputBits\n"
        "14 1 4 InputBits\n"
        "15 1 0 InputBits\n"
        "16 3 0 TonePair\n"
        "17 3 1 TonePair\n"
        "18 1 22 InputBits\n"
        "19 1 18 InputBits\n"
        "21 1 20 InputBits\n"
        "22 1 16 InputBits\n"
        "24 1 2 OutputBits\n"
        "26 1 4 OutputBits\n"
        "27 1 0 OutputBits\n"
        "31 3 2 PrivateValue\n"
        "32 3 3 PrivateValue\n" },
    { "CML3", "", 15,
        "1 3 0 aux\n"
        "2 3 5 aux\n"
        "3 3 4 aux\n"
        "4 3 1 aux\n"
        "6 3 2 aux\n"
        "10 3 3 aux\n"
        "12 1 2 ExclusiveInput\n"
        "14 1 4 ExclusiveInput\n"
        "15 1 0 ExclusiveInput\n"
        "16 3 0 TonePair\n"
        "17 3 1 TonePair\n" },
    { "ITEMS", "BEET", 12,
        "1 3 0 aux\n"
        "4 3 1 aux\n"
        "6 3 2 aux\n"
        "7 3 0 Item8\n"
        "11 1 2 Selection\n"
        "12 1 4 Selection\n"
        "13 1 3 Selection\n"
        "14 1 0 Selection\n"
        "15 1 1 Selection\n"
        "31 3 0 ItemPair\n"
        "32 1 0 Item16Switch\n"
        "33 1 0 Item4\n" },
    { "ITEMS", "DUMMY", 1,
        "1 3 0 aux\n"
        "4 3 1 aux\n"
        "6 3 2 aux\n"
        "14 3 0 Item8\n"
        "15 1 0 Item1Switch\n"
        "31 3 0 ItemPair\n"
        "32 1 0 Item16Switch\n"
        "33 1 0 Item4\n" },
    { "ITEMS", "PACKBELL", 24,
        "1 3 0 aux\n"
        "4 3 1 aux\n"
        "6 3 2 aux\n"
        "7 3 0 Item8\n"
        "11 1 2 Selection\n"
        "12 1 4 Selection\n"
        "13 1 3 Selection\n"
        "14 1 0 Selection\n"
        "15 1 1 Selection\n"
        "31 1 0 Item64\n"
        "32 1 0 Item16Switch\n"
        "33 1 0 Item4\n" },
    { "SC-6000", "SC-6000", 31,
        "1 3 0 aux\n"
        "2 3 3 aux\n"
        "4 3 1 aux\n"
        "6 3 2 aux\n"
        "7 3 0 Item8\n"
        "9 2 0 MonitorFollow\n"
        "11 1 0 Alt\n"
        "12 1 1 Alt\n"
        "14 1 2 Alt\n" },
    { "AZTECH-AUDIO16", "", 37,
        "1 3 0 aux\n"
        "3 3 2 aux\n"
        "4 3 1 aux\n"
        "7 3 0 AztechGain\n"
        "8 1 768 AztechMask\n"
        "11 1 192 AztechMask\n"
        "12 1 12 AztechMask\n"
        "13 1 32768 AztechMask\n"
        "14 1 48 AztechMask\n"
        "15 1 3 AztechMask\n" },
    { "MWAVE", "", 45,
        "1 3 2 aux\n"
        "4 3 1 aux\n"
        "6 3 0 aux\n"
        "7 3 0 MwaveGain\n"
        "11 1 3 MwaveLineIn\n"
        "12 1 2 MwaveRecIn\n"
        "13 1 2 MwaveLineIn\n"
        "14 1 1 MwaveRecIn\n"
        "15 1 0 MwaveRecIn\n"
        "16 1 4 MwaveLineIn\n"
        "17 1 1 MwaveLineIn\n" },
    { "MOZART", "MOZART", 33,
        "1 3 16384 Card33Level\n"
        "3 3 16389 Card33Level\n"
        "6 3 0 aux\n"
        "7 3 16401 Card33Level\n"
        "14 1 0 Card33Input\n"
        "15 1 2 Card33Input\n" },
    { "MSWSS", "MSWSS", 51,
        "1 3 5 MixerStereo\n"
        "2 3 3 MixerStereo\n"
        "3 3 4 MixerStereo\n"
        "6 3 2 MixerStereo\n"
        "7 3 6 RecordGain\n"
        "14 1 0 MuxItem\n"
        "15 1 1 MuxItem\n"
        "30 1 13 MixerSwitch\n" },
    { "MC-ISP-16", "", 57,
        "1 3 5 MixerStereo\n"
        "2 3 3 MixerStereo\n"
        "3 3 4 MixerStereo\n"
        "4 3 0 aux\n"
        "6 3 2 MixerStereo\n"
        "7 3 6 RecordGain\n"
        "14 1 0 MuxItem\n"
        "15 1 1 MuxItem\n"
        "30 1 13 MixerSwitch\n" },
    { "AUDIO-DRIVE", "", 52,
        "1 3 8 MixerStereo\n"
        "2 3 4 MixerStereo\n"
        "3 3 3 Pair\n"
        "4 3 2 Pair\n"
        "6 3 0 Pair\n"
        "7 3 13 MixerStereo\n"
        "9 1 31 MixerSwitch\n"
        "10 3 1 Pair\n"
        "11 1 3 FourItem\n"
        "12 1 2 FourItem\n"
        "14 1 0 FourItem\n"
        "15 1 1 FourItem\n"
        "30 1 23 MixerSwitch\n" },
    { "COMPAQ", "COMPAQ", 55,
        "1 3 8 MixerStereo\n"
        "2 3 4 MixerStereo\n"
        "3 3 7 MixerStereo\n"
        "4 3 6 MixerStereo\n"
        "6 3 3 MixerStereo\n"
        "7 3 13 MixerStereo\n"
        "9 1 31 MixerSwitch\n"
        "10 3 5 MixerStereo\n"
        "11 1 3 FourItem\n"
        "12 1 2 FourItem\n"
        "14 1 0 FourItem\n"
        "15 1 1 FourItem\n"
        "18 3 12 MixerStereo\n"
        "19 3 11 MixerStereo\n"
        "21 3 9 MixerStereo\n"
        "22 3 10 MixerStereo\n"
        "23 1 22 MixerSwitch\n"
        "24 1 21 MixerSwitch\n"
        "26 1 18 MixerSwitch\n"
        "27 1 20 MixerSwitch\n"
        "29 1 19 MixerSwitch\n"
        "30 1 23 MixerSwitch\n" },
    { "TEMPO", "", 53,
        "1 3 3 MixerStereo\n"
        "2 3 1 MixerStereo\n"
        "3 3 2 MixerStereo\n"
        "4 3 0 aux\n"
        "6 3 0 MixerStereo\n"
        "14 3 4 MixerStereo\n"
        "15 2 5 MixerMono\n"
        "30 1 13 MixerSwitch\n" },
    { "ROADRUNNER", "", 54,
        "1 3 0 MixerStereo\n"
        "4 3 3 MixerStereo\n"
        "5 2 4 MixerMono\n"
        "6 3 2 MixerStereo\n"
        "7 3 17 RecordGain\n"
        "8 2 5 MixerMono\n"
        "10 3 1 MixerStereo\n"
        "11 1 3 MuxItem\n"
        "12 1 2 MuxItem\n"
        "13 1 15 MixerSwitch\n"
        "14 1 1 MuxItem\n"
        "15 1 0 MuxItem\n"
        "30 1 6 MixerSwitch\n" },
    { "MV2", "", 6,
        "1 3 2 MmDevice\n"
        "2 3 5 MmDestination\n"
        "3 3 0 MmDestination\n"
        "4 3 3 MmDestination\n"
        "5 3 6 MmDestination\n"
        "6 3 2 MmDestination\n"
        "9 3 1 MmDestination\n"
        "10 3 4 MmDestination\n"
        "11 1 0 MmConnection\n"
        "12 1 3 MmConnection\n"
        "13 1 6 MmConnection\n"
        "14 1 2 MmConnection\n"
        "15 1 4 MmConnection\n"
        "16 2 16 MmTone\n"
        "17 2 0 MmTone\n" },
    { "Z1", "", 16,
        "1 3 2 MmDevice\n"
        "2 3 5 MmDestination\n"
        "3 3 3 MmDestination\n"
        "4 3 2 MmDestination\n"
        "5 3 4 MmDestination\n"
        "6 3 0 MmDestination\n"
        "10 3 1 MmDestination\n"
        "11 1 3 MmConnection\n"
        "12 1 2 MmConnection\n"
        "13 1 4 MmConnection\n"
        "14 1 0 MmConnection\n"
        "15 1 1 MmConnection\n"
        "16 2 16 MmTone\n"
        "17 2 0 MmTone\n" },
    { "AWAVE16", "AWAVE16", 21,
        "1 3 0 AwpCombined\n"
        "2 3 1 AwpUpperHalf\n"
        "3 3 3 AwpMasterScaled\n"
        "4 3 4 AwpMasterScaled\n"
        "5 1 0 AwpSwitch\n"
        "7 3 2 AwpLine\n"
        "9 2 5 AwpLine\n"
        "11 1 1 AwpSource\n"
        "12 1 4 AwpSource\n"
        "14 1 32 AwpSource\n"
        "15 1 2 AwpSource\n" },
    { "AWAVE2", "AWAVE2", 42,
        "1 3 0 AwpCombined\n"
        "2 3 0 AwpLine\n"
        "3 3 2 AwpLine\n"
        "4 3 1 AwpLine\n"
        "5 1 0 AwpSwitch\n"
        "7 3 0 AwpSourceGain\n"
        "10 3 3 AwpLine\n"
        "11 1 2 AwpSource\n"
        "14 1 0 AwpSource\n"
        "15 1 1 AwpSource\n" },
    { "ARIA", "ARIA", 3,
        "1 3 0 AriaLevel\n"
        "2 3 2 AriaLevel\n"
        "6 3 3 AriaLevel\n"
        "8 2 3 AriaHalf\n"
        "9 1 1 AriaMonitor\n"
        "11 1 4 AriaInput\n"
        "12 1 2 AriaInput\n"
        "14 1 1 AriaMuteOff\n"
        "15 1 1 AriaMuteOn\n"
        "16 2 0 AriaTone\n"
        "17 2 1 AriaTone\n"
        "31 1 2 AriaSwitch\n"
        "32 1 4 AriaSwitch\n" },
    { "ROCKWELL", "ROCKWELL", 46,
        "3 1 0 WaveOutDevice\n"
        "4 1 1 WaveOutDevice\n"
        "5 1 2 WaveOutDevice\n"
        "6 1 3 WaveOutDevice\n"
        "11 1 0 WaveInDevice\n"
        "12 1 1 WaveInDevice\n"
        "13 1 2 WaveInDevice\n"
        "14 1 3 WaveInDevice\n" },
};

TEST_F(BindingSnapshotTest, EachProfileBindsItsTable)
{
    // All rows run inside one test, so the fixture's set-up does not run again between them and
    // the loop has to restore a clean start itself.
    for (const Row& row : kRows) {
        // CardType and State are shared by the whole program. Both resets must come before Build,
        // or a row could start from the card of the row before and its result would depend on the
        // order of the table.
        ResetCardState();
        ResetCardDetection();
        // Build returns a std::string, so this compares the text and not two pointers. EXPECT lets
        // the remaining rows run after a mismatch, and the message needs the id because the
        // profile alone can name several rows.
        EXPECT_EQ(Build(row.profile, row.id), row.snapshot) << row.profile << " " << row.id;
        // Must follow Build, which settles the type for this row; before it, the value would not
        // belong to this card.
        EXPECT_EQ(CardType, row.type) << row.profile;
    }
}

// Writes the tables out for a person to read and compares nothing. It takes the same rows through
// the same resets and the same Build as the test above, so the text is what that test compares.
TEST_F(BindingSnapshotTest, DumpForReview)
{
    const char* dump = std::getenv("CARD_SNAPSHOT_DUMP");
    // Without the variable the test is reported as skipped, not passed. GTEST_SKIP returns from
    // the function, so no file is opened.
    if (!dump)
        GTEST_SKIP();
    // Opening this way empties an existing file, so the dump holds one run only.
    std::ofstream out(dump);
    for (const Row& row : kRows) {
        // The same clean start as in the comparing test; without it a dumped table could carry
        // traces of the previous row.
        ResetCardState();
        ResetCardDetection();
        // Build has to run before CardType is read. Since C++17 the left operand of << is
        // evaluated first, so this chain guarantees the order and the type printed is that of the
        // row. The snapshot ends in a newline, which puts the type on its own line.
        out << "== " << row.profile << " " << row.id << "\n" << Build(row.profile, row.id) << "type " << CardType << "\n";
    }
}

} // namespace
