// MIDI input from scripted test devices: callbacks at interrupt time, only while started.

#include "kernel/Desktop.h"
#include "platform/Multimedia.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

// Scripts messages on test input devices and checks which of them reach an open handle, and when.
// The callback turns each notification into one record in a vector whose address travels as the
// instance value, and the tests compare that vector with what they expect. Time moves only when a
// test advances the desktop, so the millisecond values can be compared exactly.
struct Input {
    WORD handle;
    UINT message;
    DWORD_PTR data;
    DWORD_PTR sinceStartMs;
    DWORD clockMs;
    bool atInterrupt;
    bool operator==(const Input&) const = default;
};

// The clock and the interrupt state are read inside the callback, so a record tells when and in
// what context the call was made, not just what it carried. The vector must outlive the open
// handle, since closing calls back too.
void Receive(HDRVR handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2)
{
    reinterpret_cast<std::vector<Input>*>(instance)->push_back(
        Input { handle.value, message, param1, param2, timeGetTime(), platform::InInterrupt() });
}

// The callback already runs during the open, so on return the vector holds one MIM_OPEN record.
HMIDIIN OpenInput(std::vector<Input>& inputs, UINT device = 0)
{
    HMIDIIN handle;
    EXPECT_EQ(midiInOpen(&handle, device, reinterpret_cast<DWORD_PTR>(&Receive), reinterpret_cast<DWORD_PTR>(&inputs),
                  CALLBACK_FUNCTION),
        MMSYSERR_NOERROR);
    return handle;
}

TEST(MidiInTest, AScriptedInputReachesTheCallbackAtItsTime)
{
    TestDesktop desktop;
    std::vector<Input> inputs;
    HMIDIIN handle = OpenInput(inputs);
    // Starting at 100 rather than 0 keeps the two times apart: a message at 150 arrives with 50 ms
    // since the start and a clock of 150.
    desktop.AdvanceTo(100);
    ASSERT_EQ(midiInStart(handle), MMSYSERR_NOERROR);
    desktop.Midi().ScheduleInput(0, 150, 0x644090);
    desktop.Midi().ScheduleInput(0, 175, 0x004080);
    // One millisecond before the first message is due, only the open has been recorded.
    desktop.AdvanceTo(149);
    EXPECT_THAT(inputs, ElementsAre(Input { handle.value, MIM_OPEN, 0, 0, 0, false }));
    desktop.AdvanceTo(200);
    EXPECT_THAT(inputs,
        ElementsAre(Input { handle.value, MIM_OPEN, 0, 0, 0, false },
            Input { handle.value, MIM_DATA, 0x644090, 50, 150, true },
            Input { handle.value, MIM_DATA, 0x004080, 75, 175, true }));
    EXPECT_EQ(midiInClose(handle), MMSYSERR_NOERROR);
    EXPECT_EQ(inputs.back().message, MIM_CLOSE);
}

// The input runs from 20 to 40 ms, then is started at 60 and reset at once. Messages are due at
// 10, 30, 50 and 70, so just the one at 30 falls within a started span.
TEST(MidiInTest, InputArrivesOnlyBetweenStartAndStopOrReset)
{
    TestDesktop desktop;
    std::vector<Input> inputs;
    HMIDIIN handle = OpenInput(inputs);
    // Drops the MIM_OPEN record so that the count below is of scripted input alone.
    inputs.clear();
    desktop.Midi().ScheduleInput(0, 10, 0x01);
    desktop.Midi().ScheduleInput(0, 30, 0x02);
    desktop.Midi().ScheduleInput(0, 50, 0x03);
    desktop.Midi().ScheduleInput(0, 70, 0x04);
    desktop.Advance(20);
    ASSERT_EQ(midiInStart(handle), MMSYSERR_NOERROR);
    desktop.Advance(20);
    ASSERT_EQ(midiInStop(handle), MMSYSERR_NOERROR);
    desktop.Advance(20);
    ASSERT_EQ(midiInStart(handle), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInReset(handle), MMSYSERR_NOERROR);
    desktop.Advance(20);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].data, 0x02u);
    // Due at 30 and started at 20, hence 10.
    EXPECT_EQ(inputs[0].sinceStartMs, 10u);
    EXPECT_EQ(midiInClose(handle), MMSYSERR_NOERROR);
}

TEST(MidiInTest, ErrorsAreDeliveredAsScripted)
{
    TestDesktop desktop;
    std::vector<Input> inputs;
    HMIDIIN handle = OpenInput(inputs);
    ASSERT_EQ(midiInStart(handle), MMSYSERR_NOERROR);
    desktop.Midi().ScheduleInput(0, 5, 0x123456, MIM_ERROR);
    desktop.Midi().ScheduleInput(0, 6, 0, MIM_LONGERROR);
    desktop.Advance(10);
    // The open comes first, so the two errors are at index 1 and 2.
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_EQ(inputs[1], (Input { handle.value, MIM_ERROR, 0x123456, 5, 5, true }));
    EXPECT_EQ(inputs[2], (Input { handle.value, MIM_LONGERROR, 0, 6, 6, true }));
    EXPECT_EQ(midiInClose(handle), MMSYSERR_NOERROR);
}

// The structure may be followed by one more word. The name starts at offset 6 and takes 32 bytes,
// which puts that word at offset 38, low byte first.
TEST(MidiInTest, CapabilitiesMayCarryAnExtendedKindWord)
{
    TestDesktop desktop;
    MidiInDeviceSpec plain = MidiCapture::DefaultIn();
    MidiInDeviceSpec extended = MidiCapture::DefaultIn();
    extended.mid = 30;
    extended.extendedKind = 1;
    desktop.Midi().SetDevices({}, std::nullopt, { plain, extended });
    EXPECT_EQ(midiInGetNumDevs(), 2);
    uint8_t caps[50];
    // The filler shows which bytes the call leaves alone: byte 38 must keep it for the plain
    // device.
    std::memset(caps, 0xEE, sizeof caps);
    ASSERT_EQ(midiInGetDevCaps(0, reinterpret_cast<LPMIDIINCAPS>(caps), sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps[38], 0xEE);
    ASSERT_EQ(midiInGetDevCaps(1, reinterpret_cast<LPMIDIINCAPS>(caps), sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps[0], 30);
    EXPECT_EQ(caps[38], 1);
    EXPECT_EQ(caps[39], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(caps + 6), "Capture Input                  ");
    EXPECT_EQ(midiInGetDevCaps(2, reinterpret_cast<LPMIDIINCAPS>(caps), sizeof caps), MMSYSERR_BADDEVICEID);
}

TEST(MidiInTest, OpenAndStartFailuresAndASecondOpenAreRefused)
{
    TestDesktop desktop;
    MidiInDeviceSpec failsOpen = MidiCapture::DefaultIn();
    failsOpen.openError = MIDIERR_NODEVICE;
    MidiInDeviceSpec failsStart = MidiCapture::DefaultIn();
    failsStart.startError = MMSYSERR_NOTENABLED;
    desktop.Midi().SetDevices({}, std::nullopt, { MidiCapture::DefaultIn(), failsOpen, failsStart });
    std::vector<Input> inputs;
    HMIDIIN first = OpenInput(inputs);
    // A handle that is not null to begin with lets the check below prove that a refused open
    // clears it.
    HMIDIIN second(5);
    EXPECT_EQ(midiInOpen(&second, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_FALSE(second);
    EXPECT_EQ(midiInOpen(&second, 1, 0, 0, CALLBACK_NULL), MIDIERR_NODEVICE);
    // Three inputs are listed, so 2 is the last valid number.
    EXPECT_EQ(midiInOpen(&second, 3, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    ASSERT_EQ(midiInOpen(&second, 2, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // A failed start leaves the handle open, and it still has to be closed.
    EXPECT_EQ(midiInStart(second), MMSYSERR_NOTENABLED);
    EXPECT_EQ(midiInClose(second), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInClose(first), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInStart(first), MMSYSERR_INVALHANDLE);
}

} // namespace
