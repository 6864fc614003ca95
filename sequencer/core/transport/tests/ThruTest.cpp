// The thru echo of MIDI input: transposition and channel, the pool of held notes and its round-robin
// eviction, the flush when the devices close, and the input's error path.

#include "TransportTest.h"

#include "sequencer/core/EngineHeap.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TransportCommands.h"

#include "engine/MetronomeConfig.h"
#include "engine/Song.h"
#include "engine/ThruConfig.h"

namespace {

class ThruTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        // Input and output are both opened, as an echo needs the two together; whatever opening
        // them sends is forgotten below, so each test starts from an empty log.
        ASSERT_EQ(OpenDevices(OD_MIDIOUT | OD_MIDIIN | OD_REPORT_IN | OD_REPORT_OUT), 0);
        Thru().enabled = 1;
        ForgetSent();
    }

    ThruConfig& Thru() { return *TheSong().metronome->thru; }

    // Input now, delivered at the next millisecond.
    void Input(uint8_t status, uint8_t data1, uint8_t data2, UINT kind = MIM_DATA)
    {
        // The bytes are packed with the status lowest: 0x90, 60, 100 becomes 0x643C90. Advancing
        // by the same millisecond delivers the message before Input returns.
        m_desktop.Midi().ScheduleInput(0, m_desktop.ElapsedMs() + 1, status | data1 << 8 | data2 << 16, kind);
        m_desktop.Advance(1);
    }

    std::vector<Sent> SentBytes()
    {
        std::vector<Sent> sent = SentMessages();
        // Each Input moves time on by a millisecond, so the times are zeroed to let tests compare
        // bytes alone.
        for (Sent& message : sent)
            message.ms = 0;
        return sent;
    }
};

TEST_F(ThruTest, InputIsEchoedWithTheThruChannelAndNotesTransposed)
{
    Thru().channel = 5;
    Thru().transpose = 2;
    Input(0x90, 60, 100);
    Input(0x80, 60, 30);
    Input(0xB0, 60, 7); // a controller's number is no pitch
    Input(0xF8, 0, 0); // system messages are not echoed
    // 127 + 2 is 129, above the highest note number 127, and 129 - 12 gives the expected 117.
    Input(0x90, 127, 1); // 129 folds down an octave
    const std::vector<Sent> expected
        = { { 0, 0x95, 62, 100 }, { 0, 0x85, 62, 30 }, { 0, 0xB5, 60, 7 }, { 0, 0x95, 117, 1 } };
    EXPECT_EQ(SentBytes(), expected);
}

TEST_F(ThruTest, TheThruSwitchTurnsTheEchoOff)
{
    TransportCommand(TC_THRU, 0, nullptr);
    Input(0x90, 60, 100);
    EXPECT_TRUE(SentMessages().empty());
    TransportCommand(TC_THRU, 1, nullptr);
    Input(0x90, 60, 100);
    EXPECT_EQ(SentMessages().size(), 1u);
}

TEST_F(ThruTest, The65thHeldNoteEndsTheOldestInRoundRobinOrder)
{
    // With -1 the echo keeps the channel it came in on, so 0x91 goes out as 0x91.
    Thru().channel = -1;
    ASSERT_EQ(Thru().poolSize, 64);
    for (uint8_t note = 0; note < 65; ++note)
        Input(0x91, note, 100);
    std::vector<Sent> sent = SentBytes();
    ASSERT_EQ(sent.size(), 66u);
    EXPECT_EQ(sent[64], (Sent { 0, 0x91, 64, 100 }));
    EXPECT_EQ(sent[65], (Sent { 0, 0x81, 0, 0 })); // the note in slot 0 ends, velocity 0
    // A slot holds the note-off that will end its note, ready to send with velocity 0. Note 64 has
    // replaced note 0 here, and the next eviction would take slot 1.
    EXPECT_EQ(Thru().heldNotes[0], 0x81 | 64 << 8);
    EXPECT_EQ(Thru().nextSlot, 1);
}

TEST_F(ThruTest, ReleasedNotesLeaveThePoolAndTheRestEndWhenTheDevicesClose)
{
    Thru().channel = -1;
    Input(0x90, 60, 100);
    Input(0x90, 62, 100);
    Input(0x90, 64, 100);
    Input(0x80, 60, 0);
    Input(0x90, 62, 0); // a note-on of velocity 0 ends its note too
    // Of the three notes only 64 is still held; clearing the log leaves just what closing the
    // devices sends.
    ForgetSent();
    CloseDevices();
    EXPECT_EQ(SentBytes(), (std::vector<Sent> { { 0, 0x80, 64, 0 } }));
    for (uint16_t i = 0; i < Thru().poolSize; ++i)
        EXPECT_EQ(Thru().heldNotes[i], 0);
    EXPECT_EQ(Thru().enabled, 1);
}

TEST_F(ThruTest, AConfigurationWithoutItsPoolEchoesButHoldsNothing)
{
    EngineFree(Thru().heldNotes);
    // The pointer is cleared along with the size, so nothing can reach the freed block.
    Thru().heldNotes = nullptr;
    Thru().poolSize = 0;
    // Seventy notes exceed the usual 64 slots, so an eviction would show up as an extra message in
    // the count.
    for (uint8_t note = 0; note < 70; ++note)
        Input(0x90, note, 100);
    EXPECT_EQ(SentMessages().size(), 70u);
}

TEST_F(ThruTest, AnInputErrorSuspendsTheInputUntilTheMainWindowRestartsIt)
{
    Input(0, 0, 0, MIM_ERROR);
    EXPECT_EQ(Shared().engMidiInSuspend, 1);
    Input(0x90, 60, 100); // ignored while suspended
    EXPECT_TRUE(SentMessages().empty());
    // The restart happens in the window's handler, so the input stays suspended until the posted
    // message is pumped.
    m_main->Pump();
    EXPECT_EQ(m_main->inputErrors, std::vector<WPARAM> { 0 });
    EXPECT_EQ(Shared().engMidiInSuspend, 0);
    Input(0x90, 61, 100);
    EXPECT_EQ(SentMessages().size(), 1u);
    Input(0, 0, 0, MIM_LONGERROR);
    m_main->Pump();
    EXPECT_EQ(m_main->inputErrors.size(), 2u);
    EXPECT_EQ(Shared().engMidiInSuspend, 0);
}

TEST_F(ThruTest, InputTimeIsKeptForEveryChannelMessage)
{
    Input(0xB0, 1, 2);
    // Delivery falls on the very millisecond at which Advance ends, so the kept times equal the
    // current tick count; the echo leaves within that same millisecond.
    EXPECT_EQ(Shared().engLastInTime, GetTickCount());
    EXPECT_EQ(Shared().engLastOutTime, GetTickCount());
}

} // namespace
