/*
 * Drives the song's track table through its public calls and compares the tracks, the table's
 * counts and the notices sent with exact expectations. TakeNotices and TakeTransportChanges hand
 * out what has gathered since the last call and empty it, so a test that calls one twice sees only
 * the newer notices the second time. Set-up calls therefore mostly pass false as their last
 * argument, which keeps their notices out of the lists compared later. Other tests make
 * allocations fail, or attach event cursors to a list, to check what is left behind afterwards.
 */
#include "CoreTest.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "platform/AllocationFaults.h"

#include <functional>

namespace {

using TrackTableTest = CoreTest;

// One link of a chain: the action runs on the state the steps before it left, so moving or
// removing a step changes what the later ones must expect.
struct AudibleStep {
    const char* what;
    std::function<void(TrackTable&)> action;
    // Indexed by track; true where TRK_AUDIBLE must be set after the action.
    std::vector<bool> audible;
    std::vector<Notice> notices; // UM_SONGCHANGED to the main window
    std::vector<Notice> transportChanges; // handed straight to the transport
};

// The value is 0 whether the track became heard or silent; TRK_AUDIBLE on the track itself tells
// which.
Notice Audible(int16_t track)
{
    return { track, CHG_AUDIBLE, 0 };
}

TEST_F(TrackTableTest, MuteAndSoloDecideWhoIsHeardWithExactlyTheirNotices)
{
    TrackTable& table = *TheSong().tracks;
    for (int16_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(table.NewTrack(i, false));
        // Channel equals index, so a step that names a channel hits exactly the track of that
        // number.
        table.At(i)->channel = static_cast<uint8_t>(i);
    }
    // Solo outranks mute: track 2 is muted by the third step, yet the exclusive solo on it makes
    // it the only one heard. The transport hears only of tracks whose audible state flips. In the
    // fourth step track 2 is silent already, so just track 1 is reported. ClearSoloExcept changes
    // the solo flags alone, which is why UpdateAudible then flips all three tracks: 0 and 1
    // return, and 2 falls silent under its old mute. The first argument of the channel calls is a
    // port, and 3 works as well as 0.
    const std::vector<AudibleStep> steps = {
        { "solo 1", [](TrackTable& t) { t.SetSolo(1, true, false, true); }, { false, true, false },
            { { 1, CHG_SOLO, 0 } }, { Audible(0), Audible(2) } },
        { "unsolo 1", [](TrackTable& t) { t.SetSolo(1, false, false, true); }, { true, true, true },
            { { 1, CHG_SOLO, 0 } }, { Audible(0), Audible(2) } },
        { "mute channel 2", [](TrackTable& t) { t.SetChannelMute(0, 2, true, false, true); }, { true, true, false },
            { { 2, CHG_MUTE, 0 } }, { Audible(2) } },
        { "exclusive solo 0", [](TrackTable& t) { t.SetSolo(0, true, true, true); }, { true, false, false },
            { { 0, CHG_SOLO, 0 } }, { Audible(1) } },
        { "exclusive solo 2", [](TrackTable& t) { t.SetSolo(2, true, true, true); }, { false, false, true },
            { { 0, CHG_SOLO, 0 }, { 2, CHG_SOLO, 0 } }, { Audible(0), Audible(2) } },
        { "same solo again", [](TrackTable& t) { t.SetSolo(2, true, false, true); }, { false, false, true }, {}, {} },
        { "clear solo leaves audible alone", [](TrackTable& t) { t.ClearSoloExcept(-1); }, { false, false, true },
            { { 2, CHG_SOLO, 0 } }, {} },
        { "recompute", [](TrackTable& t) { t.UpdateAudible(); }, { true, true, false }, {},
            { Audible(0), Audible(1), Audible(2) } },
        { "clear mutes", [](TrackTable& t) { t.ClearMuteExcept(-1); }, { true, true, true }, { { 2, CHG_MUTE, 0 } },
            { Audible(2) } },
        { "exclusive mute channel 0", [](TrackTable& t) { t.SetChannelMute(3, 0, true, true, true); },
            { false, true, true }, { { 0, CHG_MUTE, 0 } }, { Audible(0) } },
        { "exclusive solo channel 1", [](TrackTable& t) { t.SetChannelSolo(0, 1, true, true, true); },
            { false, true, false }, { { 1, CHG_SOLO, 0 } }, { Audible(2) } },
        { "soloed track muted quietly", [](TrackTable& t) { t.SetChannelMute(0, 1, true, false, false); },
            { false, true, false }, {}, {} },
        { "exclusive mute clears the others", [](TrackTable& t) { t.SetChannelMute(0, 2, true, true, true); },
            { false, true, false }, { { 0, CHG_MUTE, 0 }, { 1, CHG_MUTE, 0 }, { 2, CHG_MUTE, 0 } }, {} },
    };
    for (const AudibleStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.action(table);
        // The flag is checked on every track, so a wrong state shows even where the notices happen
        // to match.
        for (int16_t i = 0; i < 3; ++i)
            EXPECT_EQ((table.At(i)->flags & TRK_AUDIBLE) != 0, step.audible[static_cast<size_t>(i)]) << "track " << i;
        // Both lists are emptied here after each step, so a surplus notice fails the step that
        // caused it and not a later one.
        EXPECT_EQ(TakeNotices(), step.notices);
        EXPECT_EQ(TakeTransportChanges(), step.transportChanges);
    }
}

TEST_F(TrackTableTest, SoloOnAnEmptySlotMakesTheTrack)
{
    TrackTable& table = *TheSong().tracks;
    // Making the track is announced before the solo, so a receiver knows the track when the solo
    // notice arrives. One track in slot 4 gives highest 4 but count 1.
    ASSERT_TRUE(table.SetSolo(4, true, false, true));
    EXPECT_EQ(table.highest, 4);
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { 4, CHG_TRACK_ALL, 0 }, { 4, CHG_SOLO, 0 } }));
}

TEST_F(TrackTableTest, DeletingTheOnlyTrackLeavesHighestZero)
{
    TrackTable& table = *TheSong().tracks;
    ASSERT_TRUE(table.NewTrack(0, true));
    table.At(0)->channel = 3;
    table.DeleteTrack(0, true);
    // An emptied table keeps highest at 0, while one that never held a track has -1. Slot 0 may
    // thus be empty although highest points at it, and the channel search has to step over it.
    EXPECT_EQ(table.highest, 0);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.FindOnChannel(0, 3, -1), -1);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { 0, CHG_TRACK_ALL, 0 }, { 0, CHG_ALL, 0 } }));
    table.DeleteTrack(0, true); // an empty slot: nothing
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(TrackTableTest, DeletingTheHighestTrackSkipsUnusedTracksBelowIt)
{
    TrackTable& table = *TheSong().tracks;
    ASSERT_TRUE(table.SetName(1, "Drums", false));
    // An unused track still counts. After track 3 goes, highest drops past slot 2 to the named
    // track 1, while count stays 2 for tracks 1 and 2.
    ASSERT_TRUE(table.NewTrack(2, false)); // unused: nothing set
    ASSERT_TRUE(table.SetName(3, "Bass", false));
    EXPECT_EQ(table.FindFreeSlot(), 0);
    table.DeleteTrack(3, false);
    EXPECT_EQ(table.highest, 1);
    EXPECT_EQ(table.count, 2);
}

TEST_F(TrackTableTest, FreeSlotReusesAnUnusedTrack)
{
    TrackTable& table = *TheSong().tracks;
    ASSERT_TRUE(table.SetName(0, "Piano", false));
    ASSERT_TRUE(table.NewTrack(1, false));
    // A track with nothing set is as good as an empty slot, so the search stops at 1 and does not
    // go on to the empty slot 2.
    EXPECT_EQ(table.FindFreeSlot(), 1);
    ASSERT_TRUE(table.NewTrack(1, false)); // replaces the unused track there
    EXPECT_EQ(table.count, 2);
}

TEST_F(TrackTableTest, ChannelSearchIgnoresThePort)
{
    TrackTable& table = *TheSong().tracks;
    for (int16_t i : { 2, 5 }) {
        ASSERT_TRUE(table.NewTrack(i, false));
        table.At(i)->channel = 3;
    }
    table.At(5)->port = 1;
    // The last argument is the index to search after, -1 for a search from the start. Passing each
    // result back in walks the channel's tracks: 2, then 5, then -1. Track 2 is found for port 1
    // although only track 5 was put there.
    EXPECT_EQ(table.FindOnChannel(1, 3, -1), 2);
    EXPECT_EQ(table.FindOnChannel(1, 3, 2), 5);
    EXPECT_EQ(table.FindOnChannel(1, 3, 5), -1);
    NotifyChannelTracks(table, 0, 3, CHG_VOLUME);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { 2, CHG_VOLUME, 0 }, { 5, CHG_VOLUME, 0 } }));
    EXPECT_EQ(table.SettingsOf(1, 3), nullptr); // port 1 has no settings
    EXPECT_NE(table.SettingsOf(0, 3), nullptr);
}

TEST_F(TrackTableTest, RecordArmIsFoundAndCleared)
{
    TrackTable& table = *TheSong().tracks;
    ASSERT_TRUE(table.NewTrack(1, false));
    ASSERT_TRUE(table.NewTrack(3, false));
    table.At(3)->flags |= TRK_RECORD;
    // Searches after the given index, as the channel search does, so starting from 3 no longer
    // finds track 3.
    EXPECT_EQ(table.FindRecordTrack(-1), 3);
    EXPECT_EQ(table.FindRecordTrack(3), -1);
    table.ClearRecordArm();
    EXPECT_EQ(table.FindRecordTrack(-1), -1);
    // Only the track that was armed is announced; track 1 causes no notice.
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { 3, CHG_TRACK_ALL, 0 } }));
}

TEST_F(TrackTableTest, NamesAreCopiedOrRemoved)
{
    TrackTable& table = *TheSong().tracks;
    ASSERT_TRUE(table.SetName(0, "Strings", true));
    EXPECT_STREQ(table.At(0)->name, "Strings");
    // An empty name is stored as a null pointer, not as an empty string, so readers of the name
    // must expect null.
    ASSERT_TRUE(table.SetName(0, "", true));
    EXPECT_EQ(table.At(0)->name, nullptr);
    EXPECT_EQ(
        TakeNotices(), (std::vector<Notice> { { 0, CHG_TRACK_ALL, 0 }, { 0, CHG_NAME, 0 }, { 0, CHG_TRACK_ALL, 0 } }));
}

TEST_F(TrackTableTest, TrackThatCannotBeMadeShowsTheOutOfMemoryBox)
{
    TrackTable& table = *TheSong().tracks;
    // Every allocation from the first one on fails until the reset, which comes before the checks
    // so that their own allocations work again.
    platform::testing::FailAllocationsFrom(1);
    EXPECT_FALSE(table.NewTrack(0, true));
    EXPECT_FALSE(table.SetSolo(1, true, false, true));
    platform::testing::ResetAllocationFaults();
    EXPECT_EQ(table.At(0), nullptr);
    EXPECT_EQ(table.At(1), nullptr);
    EXPECT_EQ(table.count, 0);
    // A failed track leaves both counters untouched: highest is still the -1 of a table without
    // tracks.
    EXPECT_EQ(table.highest, -1);
    EXPECT_TRUE(TakeNotices().empty());
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].style, 0x1010);
}

TEST_F(TrackTableTest, NameThatCannotBeCopiedShowsTheOutOfMemoryBox)
{
    TrackTable& table = *TheSong().tracks;
    ASSERT_TRUE(table.SetName(0, "Old", false));
    platform::testing::FailAllocationsFrom(1);
    EXPECT_FALSE(table.SetName(0, "New", true));
    platform::testing::ResetAllocationFaults();
    // The old name is gone although the new one could not be stored, so after a failure the track
    // has no name.
    EXPECT_EQ(table.At(0)->name, nullptr);
    EXPECT_EQ(m_desktop.MessageBoxes().size(), 1u);
}

TEST_F(TrackTableTest, IndexesOutsideTheTableAreRefused)
{
    TrackTable& table = *TheSong().tracks;
    EXPECT_FALSE(table.NewTrack(-1, true));
    // Capacity is the first index past the end; the last usable slot is one below it.
    EXPECT_FALSE(table.NewTrack(static_cast<int16_t>(table.capacity), true));
    EXPECT_FALSE(table.SetName(static_cast<int16_t>(table.capacity), "x", true));
    EXPECT_EQ(table.At(-1), nullptr);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(TrackTableTest, CapacityComesFromTheSettingWithinItsBounds)
{
    // Create reads the setting on each call, so the file is written before it. 0 is raised to 1
    // and 40000 is lowered to 16383, which still fits the int16_t used for track indexes.
    for (auto [setting, capacity] : { std::pair { "0", 1 }, std::pair { "12", 12 }, std::pair { "40000", 16383 } }) {
        WriteKesmoIni(m_desktop, std::string("[Options]\r\nMaxTracks=") + setting + "\r\n");
        TrackTable* table = TrackTable::Create();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->capacity, capacity) << setting;
        delete table;
    }
}

TEST_F(TrackTableTest, CachedEndIsTheEndOfTheLastEventInTimeOrder)
{
    TrackTable& table = *TheSong().tracks;
    ASSERT_TRUE(table.NewTrack(2, false));
    TrackEventList* list = SequencerList::Create<TrackEventList>();
    ASSERT_NE(list, nullptr);
    // The list belongs to track 2 before the cursor is detached, so the notice of the change can
    // name that track.
    table.At(2)->events = list;
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
    // The note starts at 100 and lasts 500, so it sounds until 600. The controller at 200 comes
    // last in time order and has no duration, so the end is 200, not 600.
    TimedEvent note { 60, 100, 64, 500, 0x90, 100 };
    TimedEvent controller { 7, 90, 0, 0, 0xB0, 200 };
    ASSERT_EQ(EngInsertInOrder(&cursor, &note), 0);
    ASSERT_EQ(EngInsertInOrder(&cursor, &controller), 0);
    EXPECT_EQ(DetachCursor(cursor, 1), 0);
    // Detaching an exclusive cursor drops the cached end; the next End call works it out again and
    // keeps it.
    EXPECT_EQ(list->cachedEnd, kUnknownEnd);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { 2, CHG_EVENTS, 0 } }));
    EXPECT_EQ(list->End(), 200u);

    ASSERT_EQ(EngCursorAttach(&cursor, list, kLockShared), 0);
    EXPECT_EQ(DetachCursor(cursor, 1), 0);
    EXPECT_EQ(list->cachedEnd, 200u); // a read keeps it
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(TrackTableTest, ListOfNoTrackTellsOfTrackMinusOne)
{
    TrackEventList* list = SequencerList::Create<TrackEventList>();
    ASSERT_NE(list, nullptr);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, list, kLockExclusive), 0);
    DetachCursor(cursor, 1);
    // Without a track that holds the list, the notice carries -1 in place of an index.
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { -1, CHG_EVENTS, 0 } }));
    list->ComputeEnd();
    EXPECT_EQ(list->cachedEnd, 0u);
    // No track took this list over, so the test has to free it.
    delete list;
}

} // namespace
