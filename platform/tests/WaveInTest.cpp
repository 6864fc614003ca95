// Wave input on a scripted test device: buffers filled in order on virtual time, at the record gain
// of the card's chosen source.

#include "TestWindow.h"
#include "platform/Multimedia.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

// One channel, so a block is just the sample's bytes: 8 bits give 1 byte and 8000 bytes a second,
// 16 bits give 2 and 16000. The tests' times follow from this, at 8 or 16 bytes a millisecond.
PCMWAVEFORMAT Mono8k(WORD bits)
{
    PCMWAVEFORMAT format {};
    format.wf.wFormatTag = WAVE_FORMAT_PCM;
    format.wf.nChannels = 1;
    format.wf.nSamplesPerSec = 8000;
    format.wf.nBlockAlign = static_cast<WORD>(bits / 8);
    format.wf.nAvgBytesPerSec = 8000 * format.wf.nBlockAlign;
    format.wBitsPerSample = bits;
    return format;
}

// What the callback was told and when. The header is kept as a number, 0 for open and close, so
// that whole lists can be compared with the expected ones; the time is the desktop's virtual one.
struct Notice {
    UINT message;
    DWORD_PTR header;
    DWORD ms;
    bool operator==(const Notice&) const = default;
};

// The instance value is the address of the recorder's list, given at the open. The recorder must
// therefore stay where it is until its device is closed, since the close itself still adds a
// notice.
void OnWaveIn(HDRVR, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    reinterpret_cast<std::vector<Notice>*>(instance)->push_back(Notice { message, param1, timeGetTime() });
}

// Counts 1, 2, 3 and so on, passing from 255 to 0. Neighbouring bytes differ, so samples that are
// lost, repeated or put in the wrong buffer show up in a comparison.
std::vector<uint8_t> Ramp(size_t count)
{
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t { 1 });
    return bytes;
}

// Making one installs its scripted device on the desktop in place of those set before. The device
// then works on the addresses of the headers, buffers and notices in here, so a recorder should
// not be copied or moved while open. The default script of 1200 bytes just fills both buffers.
struct Recorder {
    explicit Recorder(TestDesktop& desktop, std::vector<uint8_t> samples = Ramp(1200))
    {
        WaveInDeviceSpec spec;
        spec.name = "Scripted In";
        spec.samples = std::move(samples);
        desktop.Sound().SetWaveInDevices({ spec });
    }
    std::vector<Notice> notices;
    HWAVEIN handle;
    std::vector<char> first = std::vector<char>(800); // 100 ms at 8 kHz, 8 bits
    std::vector<char> second = std::vector<char>(400);
    WAVEHDR firstHeader {};
    WAVEHDR secondHeader {};

    // Must come before Add, which uses the handle stored here. Notices go to this recorder's own
    // list through the callback function.
    MMRESULT Open(WORD bits = 8)
    {
        PCMWAVEFORMAT format = Mono8k(bits);
        return waveInOpen(&handle, 0, &format.wf, reinterpret_cast<DWORD_PTR>(&OnWaveIn),
            reinterpret_cast<DWORD_PTR>(&notices), CALLBACK_FUNCTION);
    }
    // Prepares the header and then queues it; the other order is refused. Buffers are filled in
    // the order they are added. A failed assertion leaves only this function, so the calling test
    // would go on.
    void Add(WAVEHDR& header, std::vector<char>& data)
    {
        header.lpData = data.data();
        header.dwBufferLength = static_cast<DWORD>(data.size());
        ASSERT_EQ(waveInPrepareHeader(handle, &header, sizeof header), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(handle, &header, sizeof header), MMSYSERR_NOERROR);
    }
    // The form in which a notice names its buffer, for comparing with the callback's first
    // parameter.
    DWORD_PTR Of(const WAVEHDR& header) const { return reinterpret_cast<DWORD_PTR>(&header); }
};

// Lays 16-bit samples out as the script wants them, low byte first: 1000 is 0x03E8 and becomes E8
// 03, while -1000 is 0xFC18 and becomes 18 FC.
std::vector<uint8_t> Words(std::initializer_list<int16_t> samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t sample : samples) {
        bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
    }
    return bytes;
}

// The first bytes of a buffer as unsigned values, so that 0x80 and above compare equal with the
// scripts. The count must not be more than the buffer holds.
std::vector<uint8_t> Bytes(const std::vector<char>& data, size_t count)
{
    return { data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count) };
}

TEST(WaveInTest, ADesktopWithoutScriptedDevicesHasNoInput)
{
    TestDesktop desktop;
    EXPECT_EQ(waveInGetNumDevs(), 0U);
    HWAVEIN handle;
    PCMWAVEFORMAT format = Mono8k(8);
    EXPECT_EQ(waveInOpen(&handle, 0, &format.wf, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
}

TEST(WaveInTest, CapsNameTheScriptedDevice)
{
    TestDesktop desktop;
    Recorder recorder(desktop);
    ASSERT_EQ(waveInGetNumDevs(), 1U);
    WAVEINCAPS caps {};
    ASSERT_EQ(waveInGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Scripted In");
    // This is what the device can do, not what is recorded: the tests here record one channel from
    // it.
    EXPECT_EQ(caps.wChannels, 2);
    EXPECT_EQ(waveInGetDevCaps(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
}

TEST(WaveInTest, BuffersFillInOrderWithTheScriptedSamplesThenSilence)
{
    TestDesktop desktop;
    // The script is 200 bytes shorter than the two buffers together, so the second one runs out of
    // samples halfway.
    Recorder recorder(desktop, Ramp(1000));
    ASSERT_EQ(recorder.Open(), MMSYSERR_NOERROR);
    recorder.Add(recorder.firstHeader, recorder.first);
    recorder.Add(recorder.secondHeader, recorder.second);
    desktop.Advance(500);
    EXPECT_THAT(recorder.notices, ElementsAre(Notice { WIM_OPEN, 0, 0 })) << "nothing records before the start";
    ASSERT_EQ(waveInStart(recorder.handle), MMSYSERR_NOERROR);
    // Started at 500, the 800 bytes take 100 ms and the next 400 take 50 more, so the notices come
    // at 600 and 650. The time goes on to 700, where the close is told.
    desktop.Advance(200);
    EXPECT_THAT(recorder.notices,
        ElementsAre(Notice { WIM_OPEN, 0, 0 }, Notice { WIM_DATA, recorder.Of(recorder.firstHeader), 600 },
            Notice { WIM_DATA, recorder.Of(recorder.secondHeader), 650 }));
    std::vector<uint8_t> expected = Ramp(1000);
    expected.resize(1200, 0x80); // eight-bit silence after the script
    EXPECT_EQ(Bytes(recorder.first, 800), std::vector<uint8_t>(expected.begin(), expected.begin() + 800));
    EXPECT_EQ(Bytes(recorder.second, 400), std::vector<uint8_t>(expected.begin() + 800, expected.end()));
    EXPECT_EQ(recorder.firstHeader.dwBytesRecorded, 800U);
    // The queue flag is gone and the done flag is set, while the header stays prepared: it could
    // be added again without preparing it once more.
    EXPECT_EQ(recorder.firstHeader.dwFlags, WHDR_PREPARED | WHDR_DONE);
    ASSERT_EQ(waveInClose(recorder.handle), MMSYSERR_NOERROR);
    EXPECT_EQ(recorder.notices.back(), (Notice { WIM_CLOSE, 0, 700 }));
}

TEST(WaveInTest, AWindowIsPostedTheNoticesWithTheBuffer)
{
    TestDesktop desktop;
    Recorder recorder(desktop);
    std::vector<std::pair<UINT, LPARAM>> messages;
    TestWindow window([&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg >= MM_WIM_OPEN && msg <= MM_WIM_DATA)
            messages.emplace_back(msg, lParam);
        return std::nullopt;
    });
    PCMWAVEFORMAT format = Mono8k(8);
    ASSERT_EQ(waveInOpen(&recorder.handle, 0, &format.wf, window.Handle().value, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    recorder.Add(recorder.secondHeader, recorder.second);
    ASSERT_EQ(waveInStart(recorder.handle), MMSYSERR_NOERROR);
    // The 400 bytes need 50 ms, so the buffer is back before the close, which would otherwise be
    // refused.
    desktop.Advance(60);
    ASSERT_EQ(waveInClose(recorder.handle), MMSYSERR_NOERROR);
    MSG msg;
    // The notices are posted, not sent, so they wait in the queue until this loop hands them to
    // the window. Even the one for the close arrives after the device is closed.
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD))
        DispatchMessage(&msg);
    EXPECT_THAT(messages,
        ElementsAre(std::pair<UINT, LPARAM> { MM_WIM_OPEN, 0 },
            std::pair<UINT, LPARAM> { MM_WIM_DATA, static_cast<LPARAM>(recorder.Of(recorder.secondHeader)) },
            std::pair<UINT, LPARAM> { MM_WIM_CLOSE, 0 }));
}

TEST(WaveInTest, SixteenBitSilenceIsZero)
{
    TestDesktop desktop;
    // With an empty script everything recorded is silence. Signed 16-bit samples rest at 0, unlike
    // the 8-bit ones, whose middle is 0x80.
    Recorder recorder(desktop, {});
    ASSERT_EQ(recorder.Open(16), MMSYSERR_NOERROR);
    recorder.Add(recorder.secondHeader, recorder.second);
    ASSERT_EQ(waveInStart(recorder.handle), MMSYSERR_NOERROR);
    desktop.Advance(100);
    EXPECT_EQ(Bytes(recorder.second, 400), std::vector<uint8_t>(400, 0));
}

TEST(WaveInTest, StopReturnsThePartlyFilledBufferAndResetReturnsTheRest)
{
    TestDesktop desktop;
    Recorder recorder(desktop);
    ASSERT_EQ(recorder.Open(), MMSYSERR_NOERROR);
    recorder.Add(recorder.firstHeader, recorder.first);
    recorder.Add(recorder.secondHeader, recorder.second);
    ASSERT_EQ(waveInStart(recorder.handle), MMSYSERR_NOERROR);
    // 25 ms at 8 bytes each are 200 bytes, a quarter of the first buffer.
    desktop.Advance(25);
    // While buffers are queued the device can neither be closed nor the header released; the
    // program has to stop or reset first.
    EXPECT_EQ(waveInClose(recorder.handle), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInUnprepareHeader(recorder.handle, &recorder.firstHeader, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    // Stopping gives back only the buffer that was being filled, with the count of what it got.
    // The untouched one stays queued and would be filled after another start.
    ASSERT_EQ(waveInStop(recorder.handle), MMSYSERR_NOERROR);
    EXPECT_EQ(recorder.firstHeader.dwBytesRecorded, 200U);
    EXPECT_EQ(Bytes(recorder.first, 200), std::vector<uint8_t>(Ramp(200)));
    desktop.Advance(500);
    EXPECT_EQ(recorder.secondHeader.dwFlags, WHDR_PREPARED | WHDR_INQUEUE) << "stopped: nothing fills";
    // Reset empties the queue: the second buffer comes back as done with 0 bytes, at the time of
    // the reset, 525, and only then does the close succeed.
    ASSERT_EQ(waveInReset(recorder.handle), MMSYSERR_NOERROR);
    EXPECT_EQ(recorder.secondHeader.dwFlags, WHDR_PREPARED | WHDR_DONE);
    EXPECT_EQ(recorder.secondHeader.dwBytesRecorded, 0U);
    EXPECT_THAT(recorder.notices,
        ElementsAre(Notice { WIM_OPEN, 0, 0 }, Notice { WIM_DATA, recorder.Of(recorder.firstHeader), 25 },
            Notice { WIM_DATA, recorder.Of(recorder.secondHeader), 525 }));
    EXPECT_EQ(waveInUnprepareHeader(recorder.handle, &recorder.firstHeader, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(recorder.handle), MMSYSERR_NOERROR);
}

TEST(WaveInTest, ADeviceThatHearsLateFillsItsBuffersThatMuchLater)
{
    TestDesktop desktop;
    WaveInDeviceSpec spec;
    spec.samples = Ramp(1200);
    spec.latencyMs = 30;
    Recorder recorder(desktop);
    // Replaces the device the recorder has just installed, so it has to come before the open.
    desktop.Sound().SetWaveInDevices({ spec });
    ASSERT_EQ(recorder.Open(), MMSYSERR_NOERROR);
    recorder.Add(recorder.firstHeader, recorder.first);
    recorder.Add(recorder.secondHeader, recorder.second);
    ASSERT_EQ(waveInStart(recorder.handle), MMSYSERR_NOERROR);
    // Less than the 30 ms of delay, so no sample has come in. The stop then has no partly filled
    // buffer to return and the first one stays in the queue.
    desktop.Advance(20);
    ASSERT_EQ(waveInStop(recorder.handle), MMSYSERR_NOERROR);
    EXPECT_EQ(recorder.firstHeader.dwFlags, WHDR_PREPARED | WHDR_INQUEUE) << "nothing has arrived yet";
    ASSERT_EQ(waveInStart(recorder.handle), MMSYSERR_NOERROR);
    // The delay counts anew from the second start at 20: 20 + 30 + 100 gives 150 for the first
    // buffer and 50 more gives 200 for the second. The script also begins at its first sample, so
    // the short run before used none of it.
    desktop.Advance(200);
    EXPECT_THAT(recorder.notices,
        ElementsAre(Notice { WIM_OPEN, 0, 0 }, Notice { WIM_DATA, recorder.Of(recorder.firstHeader), 150 },
            Notice { WIM_DATA, recorder.Of(recorder.secondHeader), 200 }));
    EXPECT_EQ(Bytes(recorder.first, 800), Ramp(800));
    ASSERT_EQ(waveInReset(recorder.handle), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(recorder.handle), MMSYSERR_NOERROR);
}

TEST(WaveInTest, TheDeviceIsToldOfEachCallInOrderWithItsTime)
{
    TestDesktop desktop;
    Recorder recorder(desktop);
    ASSERT_EQ(recorder.Open(), MMSYSERR_NOERROR);
    recorder.Add(recorder.firstHeader, recorder.first);
    desktop.Advance(10);
    ASSERT_EQ(waveInStart(recorder.handle), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(recorder.handle), MMSYSERR_NOERROR);
    desktop.Advance(20);
    ASSERT_EQ(waveInStop(recorder.handle), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStop(recorder.handle), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInReset(recorder.handle), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInClose(recorder.handle), MMSYSERR_NOERROR);
    const HWAVEIN h = recorder.handle;
    // Preparing and adding buffers are not in the list, only the calls that change the device's
    // state. The reset is told although the device had already stopped.
    EXPECT_THAT(desktop.Sound().WaveInEvents(),
        ElementsAre(WaveInEvent { 0, h, WaveInCall::Open }, WaveInEvent { 10, h, WaveInCall::Start },
            WaveInEvent { 30, h, WaveInCall::Stop }, WaveInEvent { 30, h, WaveInCall::Reset },
            WaveInEvent { 30, h, WaveInCall::Close }))
        << "a second start or stop changes nothing";
}

TEST(WaveInTest, BadHandlesHeadersAndFormatsAreRefused)
{
    TestDesktop desktop;
    Recorder recorder(desktop);
    HWAVEIN bogus(0x7777);
    WAVEHDR header {};
    // A handle that was never given out. Each call must refuse it, even while a scripted device is
    // there to be used.
    EXPECT_EQ(waveInStart(bogus), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInStop(bogus), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInReset(bogus), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInClose(bogus), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInAddBuffer(bogus, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInPrepareHeader(bogus, &header, sizeof header), MMSYSERR_INVALHANDLE);

    PCMWAVEFORMAT bad = Mono8k(8);
    // One channel of 8 bits makes blocks of 1 byte, so 3 contradicts the rest of the format.
    bad.wf.nBlockAlign = 3;
    HWAVEIN handle;
    EXPECT_EQ(waveInOpen(&handle, 0, &bad.wf, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
    EXPECT_EQ(waveInOpen(&handle, 0, nullptr, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    // The format is still the bad one, yet the answer is about the parameter: asking for a
    // callback function without giving one is found first.
    EXPECT_EQ(waveInOpen(&handle, 0, &bad.wf, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);

    ASSERT_EQ(recorder.Open(), MMSYSERR_NOERROR);
    header.lpData = recorder.first.data();
    header.dwBufferLength = 800;
    // From here the same header is taken through its states in order: not prepared, prepared but
    // given with a size one byte short, queued, and queued a second time.
    EXPECT_EQ(waveInAddBuffer(recorder.handle, &header, sizeof header), WAVERR_UNPREPARED);
    EXPECT_EQ(waveInAddBuffer(recorder.handle, nullptr, sizeof header), MMSYSERR_INVALPARAM);
    ASSERT_EQ(waveInPrepareHeader(recorder.handle, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInAddBuffer(recorder.handle, &header, sizeof header - 1), MMSYSERR_INVALPARAM);
    ASSERT_EQ(waveInAddBuffer(recorder.handle, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInAddBuffer(recorder.handle, &header, sizeof header), WAVERR_STILLPLAYING);
    // Recording never started, so the buffer is still queued and has to be brought back before the
    // close.
    ASSERT_EQ(waveInReset(recorder.handle), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(recorder.handle), MMSYSERR_NOERROR);
}

// The card records its chosen source at that source's gain: none at the bottom, about 13 times (22.5 dB)
// at the top, held to the sample's range.
TEST(WaveInTest, TheCardsRecordGainOfItsChosenSourceScalesWhatIsRecorded)
{
    TestDesktop desktop;
    UseCardProfile(CardProfileNamed("MSWSS"));
    PresetCardRegister("mixer.7.0", 0xFFFF); // the microphone's gain, at the top
    PresetCardRegister("mixer.6.0", 0); // the line's, at the bottom
    PresetCardRegister("mixer.6.1", 0);
    struct Case {
        const char* what;
        WORD source;
        WORD bits;
        std::vector<uint8_t> heard;
        std::vector<uint8_t> recorded;
    };
    // At the top 1000 becomes 13335, and 24000 would pass the limits and is held at 32767 or
    // -32768. Eight-bit samples are scaled by their distance from 0x80: 0x81 is one above and
    // becomes 13 above, 0x8D; 0x7F becomes 0x73; 0x90 is 16 above and is held at 0xFF; 0x80 stays.
    // The line's gain at the bottom leaves its samples alone.
    const Case cases[] = {
        { "the microphone", 1, 16, Words({ 1000, -1000, 24000, -24000 }), Words({ 13335, -13335, 32767, -32768 }) },
        { "eight bits about the middle", 1, 8, { 0x81, 0x7F, 0x90, 0x80 }, { 0x8D, 0x73, 0xFF, 0x80 } },
        { "the line, as heard", 0, 16, Words({ 1000, -24000 }), Words({ 1000, -24000 }) },
    };
    for (const Case& c : cases) {
        // The multiplexer has a register for each item, and both are written so that just one is
        // on. Leaving out the second would keep the former case's source chosen.
        PresetCardRegister("mixer.20.0", c.source == 0 ? 1 : 0);
        PresetCardRegister("mixer.20.1", c.source == 1 ? 1 : 0);
        // A new recorder for each case brings a device with that case's samples. It is gone at the
        // end of the round, so the device must be closed before then.
        Recorder recorder(desktop, c.heard);
        ASSERT_EQ(recorder.Open(c.bits), MMSYSERR_NOERROR);
        recorder.Add(recorder.secondHeader, recorder.second);
        ASSERT_EQ(waveInStart(recorder.handle), MMSYSERR_NOERROR);
        desktop.Advance(100);
        // Only the scripted samples are compared; the rest of the buffer is the silence that
        // follows them.
        EXPECT_EQ(Bytes(recorder.second, c.recorded.size()), c.recorded) << c.what;
        ASSERT_EQ(waveInClose(recorder.handle), MMSYSERR_NOERROR);
    }
}

TEST(WaveInTest, AnOpenErrorTheDeviceScriptsComesBack)
{
    TestDesktop desktop;
    WaveInDeviceSpec spec;
    spec.openError = MMSYSERR_ALLOCATED;
    desktop.Sound().SetWaveInDevices({ spec });
    HWAVEIN handle;
    PCMWAVEFORMAT format = Mono8k(8);
    // The mapper leads to the same scripted device, so its error comes back here as well.
    EXPECT_EQ(waveInOpen(&handle, WAVE_MAPPER, &format.wf, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    // A query only asks whether the format would do and opens nothing, so the scripted open error
    // does not apply.
    EXPECT_EQ(waveInOpen(&handle, 0, &format.wf, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
}

} // namespace
