// MIDI output through the capture devices: what the calls record, their errors and texts.

#include "kernel/Desktop.h"
#include "platform/Multimedia.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace platform::testing;
using ::testing::ElementsAre;
using Kind = MidiOutRecord::Kind;

namespace {

// Sends MIDI output to capture devices and checks the records they keep, the results of the calls
// and the notices sent back to a callback. Most tests first replace the device list, or open a
// handle on the default one, then compare results with exact values. The records hold virtual
// time, so a test's own advances decide every stamp. Notices are gathered in a vector passed as
// the callback's instance value, and volume behaviour runs through a table of cases.
struct Notice {
    WORD handle;
    UINT message;
    DWORD_PTR param1;
    bool operator==(const Notice&) const = default;
};

// The second parameter is left unnamed and unrecorded, so no test here can depend on it.
void Notify(HDRVR handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    reinterpret_cast<std::vector<Notice>*>(instance)->push_back(Notice { handle.value, message, param1 });
}

HMIDIOUT OpenMapper()
{
    HMIDIOUT handle;
    EXPECT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    return handle;
}

// The defaults fit opens, resets and closes made outside an interrupt, which carry neither a
// message nor bytes. Short messages fill in the message, long ones the bytes.
MidiOutRecord Rec(Kind kind, uint64_t ms, UINT device, HMIDIOUT handle, DWORD message = 0, bool atInterrupt = false,
    std::vector<uint8_t> bytes = {})
{
    return MidiOutRecord { kind, ms, device, handle, message, std::move(bytes), atInterrupt };
}

// Two handles are used side by side to show that each record names the device and handle of its
// own call. The clock goes from 0 to 5 and then to 35, with interrupts at 12 and 20 on the way.
TEST(MidiOutTest, TheCaptureRecordsExactlyWhatWasSentWithVirtualStamps)
{
    TestDesktop desktop;
    platform::Desktop& d = *platform::Desktop::Current();
    HMIDIOUT mapper = OpenMapper();
    HMIDIOUT device;
    ASSERT_EQ(midiOutOpen(&device, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    desktop.Advance(5);
    EXPECT_EQ(midiOutShortMsg(mapper, 0x403C90), MMSYSERR_NOERROR);
    // The time given is absolute: scheduled at 5, this runs at 12, not 17. The handles are
    // captured by reference, so the interrupts have to run before this test returns, which the
    // advance below makes sure of.
    d.ScheduleInterrupt(12, [&] { EXPECT_EQ(midiOutShortMsg(mapper, 0x7F3E91), MMSYSERR_NOERROR); });
    // Both messages get the stamp 20, so only the order of the calls separates them in the
    // records.
    d.ScheduleInterrupt(20, [&] {
        EXPECT_EQ(midiOutShortMsg(device, 0x003C80), MMSYSERR_NOERROR);
        EXPECT_EQ(midiOutShortMsg(mapper, 0x0040B0), MMSYSERR_NOERROR);
    });
    desktop.Advance(30);
    // A braced list adds no terminating zero, so sizeof gives exactly the six bytes to send.
    char sysex[] = { '\xF0', '\x7E', '\x7F', '\x09', '\x01', '\xF7' };
    MIDIHDR header {};
    header.lpData = sysex;
    header.dwBufferLength = sizeof sysex;
    ASSERT_EQ(midiOutPrepareHeader(mapper, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutLongMsg(mapper, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutReset(mapper), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(mapper), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(device), MMSYSERR_NOERROR);

    EXPECT_THAT(desktop.Midi().Records(),
        ElementsAre(Rec(Kind::Open, 0, MIDI_MAPPER, mapper), Rec(Kind::Open, 0, 0, device),
            Rec(Kind::Short, 5, MIDI_MAPPER, mapper, 0x403C90),
            Rec(Kind::Short, 12, MIDI_MAPPER, mapper, 0x7F3E91, true), Rec(Kind::Short, 20, 0, device, 0x003C80, true),
            Rec(Kind::Short, 20, MIDI_MAPPER, mapper, 0x0040B0, true),
            Rec(Kind::Long, 35, MIDI_MAPPER, mapper, 0, false, { 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7 }),
            Rec(Kind::Reset, 35, MIDI_MAPPER, mapper), Rec(Kind::Close, 35, MIDI_MAPPER, mapper),
            Rec(Kind::Close, 35, 0, device)));
    // Sending adds the done flag and leaves the prepared one, since the header was not unprepared.
    EXPECT_EQ(header.dwFlags, MHDR_PREPARED | MHDR_DONE);
}

TEST(MidiOutTest, DeviceListsAndCapabilitiesAreTheTestsChoice)
{
    TestDesktop desktop;
    // The mapper can be asked about and opened, but is not counted as a device.
    EXPECT_EQ(midiOutGetNumDevs(), 1);
    MIDIOUTCAPS caps {};
    ASSERT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(std::string(caps.szPname), "MIDI Mapper                    ");
    EXPECT_EQ(caps.wTechnology, MOD_MAPPER);
    EXPECT_EQ(caps.wChannelMask, 0xFFFF);

    MidiOutDeviceSpec synth = MidiCapture::DefaultOut();
    synth.name = "Two  ";
    synth.channelMask = 0x0204;
    // The arguments are the outputs, an optional mapper and the inputs. The same description
    // serves as output 1 and as the mapper.
    desktop.Midi().SetDevices({ MidiCapture::DefaultOut(), synth }, synth, {});
    EXPECT_EQ(midiOutGetNumDevs(), 2);
    ASSERT_EQ(midiOutGetDevCaps(1, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(std::string(caps.szPname), "Two  ");
    // As an unsigned device number -1 equals MIDI_MAPPER, so this reads the mapper's channel mask,
    // now 0x0204 instead of 0xFFFF.
    EXPECT_EQ(midiOutGetDevCaps(-1, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wChannelMask, 0x0204);
    EXPECT_EQ(midiOutGetDevCaps(2, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(midiOutGetDevCaps(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM);

    desktop.Midi().SetDevices({}, std::nullopt, {});
    EXPECT_EQ(midiOutGetNumDevs(), 0);
    // A missing mapper is reported as no driver, while a number past the end of the list is a bad
    // device.
    EXPECT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps), MMSYSERR_NODRIVER);
    HMIDIOUT handle(7);
    EXPECT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    EXPECT_FALSE(handle);
}

// Six bytes cover the three words ahead of the name. The product number is therefore filled in,
// while the first character of the name keeps the 0xAA it was given.
TEST(MidiOutTest, AShortCapsSizeCopiesOnlyThatMuch)
{
    TestDesktop desktop;
    MIDIOUTCAPS caps;
    std::memset(&caps, 0xAA, sizeof caps);
    ASSERT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &caps, 6), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wPid, 1);
    EXPECT_EQ(static_cast<uint8_t>(caps.szPname[0]), 0xAA);
}

// An open fails with whatever error its device description holds. One error here has a built-in
// text and the other is a driver's own number, whose text must be registered first.
TEST(MidiOutTest, AFailingOpenGivesItsErrorText)
{
    TestDesktop desktop;
    MidiOutDeviceSpec busy = MidiCapture::DefaultMapper();
    busy.openError = MMSYSERR_ALLOCATED;
    MidiOutDeviceSpec own = MidiCapture::DefaultOut();
    own.openError = 0x1234;
    desktop.Midi().SetDevices({ own }, busy, {});
    desktop.Midi().SetErrorText(0x1234, "The synthesizer card does not answer.");

    HMIDIOUT handle(9);
    MMRESULT error = midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL);
    EXPECT_EQ(error, MMSYSERR_ALLOCATED);
    EXPECT_FALSE(handle);
    char text[MAXERRORLENGTH];
    ASSERT_EQ(midiOutGetErrorText(error, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_STREQ(text, "The device is already in use by another program. Close that program and try again.");

    error = midiOutOpen(&handle, 0, 0, 0, CALLBACK_NULL);
    EXPECT_EQ(error, 0x1234);
    ASSERT_EQ(midiOutGetErrorText(error, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_STREQ(text, "The synthesizer card does not answer.");
    // Refused opens leave no trace in the capture.
    EXPECT_TRUE(desktop.Midi().Records().empty());
}

TEST(MidiOutTest, ErrorTextsAreCutToTheBufferAndUnknownNumbersRefused)
{
    TestDesktop desktop;
    // Eight bytes hold seven characters and the terminating zero, which cuts the text to "No
    // driv".
    char text[8];
    ASSERT_EQ(midiOutGetErrorText(MMSYSERR_NODRIVER, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_STREQ(text, "No driv");
    EXPECT_EQ(midiInGetErrorText(500, text, sizeof text), MMSYSERR_BADERRNUM);
    EXPECT_EQ(midiOutGetErrorText(MIDIERR_NOMAP, nullptr, 0), MMSYSERR_INVALPARAM);
}

// Covers handles that are no longer open, then opens refused for their arguments.
TEST(MidiOutTest, CallsOnAClosedHandleAreRefused)
{
    TestDesktop desktop;
    HMIDIOUT handle = OpenMapper();
    ASSERT_EQ(midiOutClose(handle), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(handle, 0x90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutReset(handle), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(handle), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutOpen(nullptr, 0, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    // A function callback is asked for, but the callback address is null.
    EXPECT_EQ(midiOutOpen(&handle, 0, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutOpen(&handle, 0, 0, 0, 0x00070000), MMSYSERR_INVALFLAG);
}

TEST(MidiOutTest, ALongMessageNeedsAPreparedHeader)
{
    TestDesktop desktop;
    std::vector<Notice> notices;
    HMIDIOUT handle;
    ASSERT_EQ(midiOutOpen(&handle, 0, reinterpret_cast<DWORD_PTR>(&Notify), reinterpret_cast<DWORD_PTR>(&notices),
                  CALLBACK_FUNCTION),
        MMSYSERR_NOERROR);
    char bytes[] = { '\xF0', '\x01', '\xF7' };
    MIDIHDR header {};
    header.lpData = bytes;
    header.dwBufferLength = sizeof bytes;
    EXPECT_EQ(midiOutLongMsg(handle, &header, sizeof header), MIDIERR_UNPREPARED);
    // One byte less than the structure is refused, and the header stays unprepared.
    EXPECT_EQ(midiOutPrepareHeader(handle, &header, sizeof header - 1), MMSYSERR_INVALPARAM);
    ASSERT_EQ(midiOutPrepareHeader(handle, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutLongMsg(handle, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutUnprepareHeader(handle, &header, sizeof header), MMSYSERR_NOERROR);
    // Unpreparing removes just the prepared flag; the done flag from the send remains.
    EXPECT_EQ(header.dwFlags, MHDR_DONE);
    ASSERT_EQ(midiOutClose(handle), MMSYSERR_NOERROR);
    // The done notice identifies its buffer by the header's address. The two refused calls above
    // must not add notices.
    auto header32 = reinterpret_cast<DWORD_PTR>(&header);
    EXPECT_THAT(notices,
        ElementsAre(Notice { handle.value, MOM_OPEN, 0 }, Notice { handle.value, MOM_DONE, header32 },
            Notice { handle.value, MOM_CLOSE, 0 }));
}

// The expected result applies to both setting and reading. The value to read back counts only
// where that result is success.
struct VolumeCase {
    const char* name;
    DWORD support;
    DWORD set;
    MMRESULT result;
    DWORD read;
};

void PrintTo(const VolumeCase& c, std::ostream* out)
{
    *out << c.name;
}

class MidiOutVolumeTest : public ::testing::TestWithParam<VolumeCase> { };

TEST_P(MidiOutVolumeTest, TheVolumeIsKeptAsTheDeviceCan)
{
    const VolumeCase& c = GetParam();
    TestDesktop desktop;
    MidiOutDeviceSpec spec = MidiCapture::DefaultOut();
    spec.support = c.support;
    desktop.Midi().SetDevices({ spec }, std::nullopt, {});
    EXPECT_EQ(midiOutSetVolume(0, c.set), c.result);
    DWORD volume = 0;
    EXPECT_EQ(midiOutGetVolume(0, &volume), c.result);
    if (c.result == MMSYSERR_NOERROR) {
        EXPECT_EQ(volume, c.read);
    }
    // Only device 0 exists. The bad number is reported even in the case without volume support, so
    // the device is checked before its abilities.
    EXPECT_EQ(midiOutSetVolume(3, c.set), MMSYSERR_BADDEVICEID);
}

// The low word is the left volume and the high word the right. A device with a single volume keeps
// the low word for both sides: 0x80004000 reads back as 0x40004000.
INSTANTIATE_TEST_SUITE_P(Volumes, MidiOutVolumeTest,
    ::testing::Values(
        VolumeCase { "Stereo", MIDICAPS_VOLUME | MIDICAPS_LRVOLUME, 0x80004000, MMSYSERR_NOERROR, 0x80004000 },
        VolumeCase { "Mono", MIDICAPS_VOLUME, 0x80004000, MMSYSERR_NOERROR, 0x40004000 },
        VolumeCase { "None", 0, 0x80004000, MMSYSERR_NOTSUPPORTED, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
