// Changes that reach a running transport: mute and unmute with the catch-up, channel, port and
// transpose from the next event on, the thru following the armed track, and a track's set-up.

#include "ReferenceClock.h"
#include "TransportTest.h"

#include "sequencer/core/TrackEventList.h"
#include "sequencer/transport/TransportCommands.h"

#include "engine/MetronomeConfig.h"
#include "engine/Song.h"
#include "engine/ThruConfig.h"

namespace {

// Expected send times put clock 0 this many ms after m_startMs: PlayThrough and MsOf both add it,
// so they must keep agreeing on it.
constexpr uint64_t kLeadMs = 20;

class TrackChangeTest : public TransportTest {
protected:
    // The time is taken before Play, because the expected times in these tests are offsets from
    // the moment the command was given.
    void StartPlaying()
    {
        m_startMs = m_desktop.ElapsedMs();
        ASSERT_TRUE(Play());
    }

    // Plays on until the clock has been played (the position is past it).
    void PlayThrough(uint32_t clock) { PlayUntilMs(m_startMs + kLeadMs + m_reference.MsOf(clock)); }
    // Steps of one ms let a test stop at the first ms that reaches the target, and a target
    // already passed moves nothing. Unlike PlayUntil of the fixture, this does not pump the main
    // window.
    void PlayUntilMs(uint64_t ms)
    {
        while (m_desktop.ElapsedMs() < ms)
            m_desktop.Advance(1);
    }
    uint64_t MsOf(uint32_t clock) { return m_startMs + kLeadMs + m_reference.MsOf(clock); }

    // Reports a change and makes none: the test writes the track's field first, then names it in
    // the mask.
    void Change(int16_t track, uint32_t mask)
    {
        SongChange change = MakeSongChange(track, mask);
        TransportCommand(TC_TRACK_CHANGE, 0, &change);
    }

    // Flips only TRK_MUTE and keeps the track's other flags. No command is sent from here;
    // UpdateAudible passes the change on through the route installed in the fixture's SetUp.
    void SetMuted(int16_t track, bool muted)
    {
        Track& t = *TheSong().tracks->At(track);
        t.flags = static_cast<uint8_t>(muted ? t.flags | TRK_MUTE : t.flags & ~TRK_MUTE);
        TheSong().tracks->UpdateAudible();
    }

    uint64_t m_startMs = 0;
    ReferenceClock m_reference { 192, { { 0, 500000 } } };
};

// Note 60 lasts to clock 1000, so muting near clock 300 has to end it early, with its own release
// velocity of 20. The events at 400 and 500 pass while muted and are made up for at the unmute;
// the note at 600 is over by 648 and stays out.
TEST_F(TrackChangeTest, MutingEndsTheSoundingNotesAndUnmutingCatchesUpAndJoinsAtTheNextEvent)
{
    AddTrack(0, 0);
    AddNote(0, 0, 60, 100, 1000, 20);
    AddEvent(0, 400, 0xB0, 7, 50);
    AddEvent(0, 500, 0xC0, 3, 0);
    AddNote(0, 600, 62, 100, 48); // passes while muted: dropped
    AddNote(0, 768, 64, 100, 48);
    StartPlaying();
    PlayThrough(300);
    // Drops the note-on of 60, so the lists compared below begin with the note-off that the mute
    // causes.
    ForgetSent();
    const uint64_t mutedAt = m_desktop.ElapsedMs();
    SetMuted(0, true);
    EXPECT_EQ(SentMessages(), (std::vector<Sent> { { mutedAt, 0x80, 60, 20 } }));
    EXPECT_EQ(TheSong().tracks->At(0)->events->lockCount, 0) << "a muted track can be edited";

    PlayThrough(700);
    EXPECT_EQ(SentMessages().size(), 1u);
    const uint64_t unmutedAt = m_desktop.ElapsedMs();
    SetMuted(0, false);
    PlayThrough(900);
    // The missed program (bucket 350) and controller (bucket 903) in the chase table's order.
    const std::vector<Sent> expected = { { mutedAt, 0x80, 60, 20 }, { unmutedAt, 0xC0, 3, 0 },
        { unmutedAt, 0xB0, 7, 50 }, { MsOf(768), 0x90, 64, 100 }, { MsOf(816), 0x80, 64, 64 } };
    EXPECT_EQ(SentMessages(), expected);
}

// AddNote stored these notes with status 0x90, so the 0x94 expected for note 66 shows that the
// track's channel is applied on loading and not read from the event. The closing 0x80 is note 60
// ending at clock 500 on the channel it started on.
TEST_F(TrackChangeTest, AChannelChangeAppliesFromTheNextEventLoadedAndSoundingNotesEndOnTheOldOne)
{
    AddTrack(0, 0);
    AddNote(0, 0, 60, 100, 500);
    AddNote(0, 200, 62, 100, 10);
    AddNote(0, 300, 64, 100, 10);
    AddNote(0, 400, 66, 100, 10);
    StartPlaying();
    PlayThrough(100);
    TheSong().tracks->At(0)->channel = 4;
    Change(0, CHG_CHANNEL);
    PlayThrough(600);
    std::vector<uint8_t> statuses;
    for (const Sent& sent : SentMessages()) {
        // Leaves out whatever was sent in the very ms the transport started, so only later
        // messages are compared.
        if (sent.ms > m_startMs)
            statuses.push_back(sent.status);
    }
    // 60 on, 62 on and off, 64 on and off were prepared before the change; 66 is on channel 4.
    const std::vector<uint8_t> expected = { 0x90, 0x90, 0x80, 0x90, 0x80, 0x94, 0x84, 0x80 };
    EXPECT_EQ(statuses, expected);
}

// Notes lie at clocks 0, 100, 200 and 300, and the change comes at about 50. Only the last is
// still to be loaded, so it alone sounds as 60 - 7 = 53.
TEST_F(TrackChangeTest, ATransposeChangeAppliesFromTheNextEventLoaded)
{
    AddTrack(0, 0);
    for (uint32_t clock = 0; clock < 400; clock += 100)
        AddNote(0, clock, 60, 100, 10);
    StartPlaying();
    PlayThrough(50);
    TheSong().tracks->At(0)->transpose = -7;
    Change(0, CHG_TRANSPOSE);
    PlayThrough(400);
    std::vector<uint8_t> notes;
    for (const Sent& sent : SentMessages()) {
        if (sent.status == 0x90)
            notes.push_back(sent.data1);
    }
    // At clock 50 the note of clock 100 is held and the one of clock 200 prepared already.
    EXPECT_EQ(notes, (std::vector<uint8_t> { 60, 60, 60, 53 }));
}

// The player starts idle and must change to playing on the port change alone, with no new play
// command. The controller of clock 10 is then sent at once, and the note of clock 300 keeps its
// normal time.
TEST_F(TrackChangeTest, ATrackSilentForItsClosedPortJoinsInOnceItsPortCanSound)
{
    AddTrack(0, 0).port = 1; // no such port is open
    AddEvent(0, 10, 0xB0, 10, 64);
    AddNote(0, 300, 60, 100, 10);
    StartPlaying();
    EXPECT_EQ(Shared().engPlayers[0]->state, kPlayerIdle);
    PlayThrough(100);
    TheSong().tracks->At(0)->port = 0;
    const uint64_t changedAt = m_desktop.ElapsedMs();
    Change(0, CHG_PORT);
    EXPECT_EQ(Shared().engPlayers[0]->state, kPlayerPlaying);
    PlayThrough(300);
    const std::vector<Sent> sent = SentMessages();
    // Guards the index size() - 2 below, which would wrap round on a shorter list.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], (Sent { changedAt, 0xB0, 10, 64 }));
    EXPECT_EQ(sent.back(), (Sent { MsOf(300), 0x90, 60, 100 }));
}

// Play is never called here, so the thru settings have to follow a change while the transport
// stands still.
TEST_F(TrackChangeTest, TheThruFollowsTheArmedTrack)
{
    Track& track = AddTrack(2, 9);
    track.transpose = 5;
    track.port = 0;
    ThruConfig& thru = *TheSong().metronome->thru;
    thru.enabled = 1;
    track.flags |= TRK_RECORD;
    Change(2, CHG_RECORD);
    EXPECT_EQ(thru.followedTrack, 2);
    EXPECT_EQ(thru.transpose, 5);
    EXPECT_EQ(thru.channel, 9);
    EXPECT_EQ(thru.enabled, 1);
    track.channel = kNoChannel;
    Change(2, CHG_CHANNEL); // the followed track's changes follow too
    // The track marks a missing channel with kNoChannel, the thru with -1, so the value is
    // converted and not copied.
    EXPECT_EQ(thru.channel, -1);
}

// The setting holds program 33, volume 90 and pan 20. A mask of program and pan sends just those
// two, and the full set-up mask sends every value that is set, skipping the program once it is
// marked as not set.
TEST_F(TrackChangeTest, ASetupChangeSendsTheChannelsProgramVolumeAndPan)
{
    AddTrack(0, 6);
    AddTrack(1, kNoChannel);
    ASSERT_TRUE(Play());
    ChannelSetting& setting = *TheSong().tracks->SettingsOf(0, 6);
    setting = ChannelSetting { 33, 90, 20 };
    ForgetSent();
    Change(0, CHG_PROGRAM | CHG_PAN);
    // Virtual time stands still for the rest of the test, so this one value serves both
    // comparisons.
    const uint64_t now = m_desktop.ElapsedMs();
    EXPECT_EQ(SentMessages(), (std::vector<Sent> { { now, 0xC6, 33, 0 }, { now, 0xB6, 10, 20 } }));
    // The mask is handed over as two 16-bit halves; track 1 has no channel to send on, which gives
    // -1.
    EXPECT_EQ(SendTrackSetup(1, LOWORD(CHG_TRACK_SETUP), HIWORD(CHG_TRACK_SETUP), TheSong()), -1);
    setting.program = kSettingNotSet;
    ForgetSent();
    Change(0, CHG_TRACK_SETUP);
    EXPECT_EQ(SentMessages(), (std::vector<Sent> { { now, 0xB6, 7, 90 }, { now, 0xB6, 10, 20 } }));
}

} // namespace
