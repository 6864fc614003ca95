// Wave output on the silent test device: buffers done when they would have played.

#include "TestWindow.h"
#include "platform/Multimedia.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace platform::testing;
using ::testing::ElementsAre;

namespace {

// Block alignment and byte rate are derived from the three arguments, so every format made here
// agrees with itself: 22050 Hz, 2 channels, 16 bits gives blocks of 4 bytes and 88200 bytes per
// second. A test that wants a contradictory format has to change the result afterwards.
PCMWAVEFORMAT Format(DWORD rate, WORD channels, WORD bits)
{
    PCMWAVEFORMAT format {};
    format.wf.wFormatTag = WAVE_FORMAT_PCM;
    format.wf.nChannels = channels;
    format.wf.nSamplesPerSec = rate;
    // The multiplication comes before the division: 2 channels of 12 bits give 24 / 8 = 3 bytes,
    // where 12 / 8 first would truncate to 1.
    format.wf.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.wf.nAvgBytesPerSec = rate * format.wf.nBlockAlign;
    format.wBitsPerSample = bits;
    return format;
}

// One callback as it arrived. The header is the address of the WAVEHDR for WOM_DONE and 0 for
// WOM_OPEN; the time is the clock when the callback ran, not when the test looked. The defaulted
// comparison lets whole notices be matched at once.
struct Done {
    UINT message;
    DWORD_PTR header;
    DWORD ms;
    bool operator==(const Done&) const = default;
};

// The instance value is the address of the vector given to waveOutOpen, so that vector must stay
// in place as long as the handle is open.
void OnWave(HDRVR, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    reinterpret_cast<std::vector<Done>*>(instance)->push_back(Done { message, param1, timeGetTime() });
}

// Must not be copied or moved once opened: the device holds the address of the notices, and
// WOM_DONE identifies a buffer by the address of its header.
struct WaveFixture {
    std::vector<Done> notices;
    HWAVEOUT handle;
    // Both headers point at these same bytes, so the size must cover the longest length passed to
    // Prepare, which is 8820.
    std::vector<char> data = std::vector<char>(8820);
    WAVEHDR first {};
    WAVEHDR second {};

    // Returns the result unchecked so that the caller can assert it. The bits per sample follow wf
    // within PCMWAVEFORMAT, so a pointer to wf reaches them too.
    MMRESULT Open(const PCMWAVEFORMAT& format)
    {
        return waveOutOpen(&handle, 0, &format.wf, reinterpret_cast<DWORD_PTR>(&OnWave),
            reinterpret_cast<DWORD_PTR>(&notices), CALLBACK_FUNCTION);
    }
    // Returns void because ASSERT_EQ needs that; a failure ends this helper, not the test that
    // called it.
    void Prepare(WAVEHDR& header, DWORD bytes)
    {
        header.lpData = data.data();
        header.dwBufferLength = bytes;
        ASSERT_EQ(waveOutPrepareHeader(handle, &header, sizeof header), MMSYSERR_NOERROR);
    }
};

// At 88200 bytes per second the two buffers last 100 and 50 ms. The second starts when the first
// ends, so writing both at 10 gives 110 and then 160.
TEST(WaveOutTest, BuffersAreDoneWhenTheyWouldHaveFinishedPlaying)
{
    TestDesktop desktop;
    WaveFixture wave;
    ASSERT_EQ(wave.Open(Format(22050, 2, 16)), MMSYSERR_NOERROR);
    wave.Prepare(wave.first, 8820); // 100 ms
    wave.Prepare(wave.second, 4410); // 50 ms
    // Moves the clock between opening and writing, so the expected times prove that playing counts
    // from the write: 110, not 100.
    desktop.Advance(10);
    ASSERT_EQ(waveOutWrite(wave.handle, &wave.first, sizeof wave.first), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(wave.handle, &wave.second, sizeof wave.second), MMSYSERR_NOERROR);
    EXPECT_EQ(wave.first.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
    // A queued buffer still belongs to the device, which therefore refuses both to unprepare it
    // and to close.
    EXPECT_EQ(waveOutUnprepareHeader(wave.handle, &wave.first, sizeof wave.first), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(wave.handle), WAVERR_STILLPLAYING);
    // The clock ends at 210, yet the notices carry 110 and 160: callbacks run at their due times
    // during the advance, not at its end.
    desktop.Advance(200);
    auto first = reinterpret_cast<DWORD_PTR>(&wave.first);
    auto second = reinterpret_cast<DWORD_PTR>(&wave.second);
    EXPECT_THAT(wave.notices,
        ElementsAre(Done { WOM_OPEN, 0, 0 }, Done { WOM_DONE, first, 110 }, Done { WOM_DONE, second, 160 }));
    EXPECT_EQ(wave.first.dwFlags, WHDR_PREPARED | WHDR_DONE);
    // Each record holds the time of the write, the handle, the length in bytes and the time the
    // buffer ends.
    EXPECT_THAT(desktop.Sound().WaveWrites(),
        ElementsAre(WaveWrite { 10, wave.handle, 8820, 110 }, WaveWrite { 10, wave.handle, 4410, 160 }));
    EXPECT_EQ(waveOutClose(wave.handle), MMSYSERR_NOERROR);
    EXPECT_EQ(wave.notices.back().message, WOM_CLOSE);
}

// 8820 bytes at 11025 per second last 800 ms each, so after 5 ms neither buffer could have
// finished by playing.
TEST(WaveOutTest, ResetReturnsEveryBufferAtOnce)
{
    TestDesktop desktop;
    WaveFixture wave;
    ASSERT_EQ(wave.Open(Format(11025, 1, 8)), MMSYSERR_NOERROR);
    wave.Prepare(wave.first, 8820);
    wave.Prepare(wave.second, 8820);
    ASSERT_EQ(waveOutWrite(wave.handle, &wave.first, sizeof wave.first), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(wave.handle, &wave.second, sizeof wave.second), MMSYSERR_NOERROR);
    desktop.Advance(5);
    ASSERT_EQ(waveOutReset(wave.handle), MMSYSERR_NOERROR);
    // The opening notice and two finished buffers. This asserts, because the next lines index the
    // vector.
    ASSERT_EQ(wave.notices.size(), 3u);
    EXPECT_EQ(wave.notices[1], (Done { WOM_DONE, reinterpret_cast<DWORD_PTR>(&wave.first), 5 }));
    EXPECT_EQ(wave.notices[2], (Done { WOM_DONE, reinterpret_cast<DWORD_PTR>(&wave.second), 5 }));
    // Goes past 1600 ms, when the queue would have run out; a completion still scheduled after the
    // reset would show up as a fourth notice.
    desktop.Advance(2000);
    EXPECT_EQ(wave.notices.size(), 3u);
    EXPECT_EQ(waveOutClose(wave.handle), MMSYSERR_NOERROR);
}

TEST(WaveOutTest, AWindowIsPostedWomDone)
{
    TestDesktop desktop;
    std::vector<UINT> messages;
    TestWindow window([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The three messages have consecutive values in the order open, close, done, so an
        // unexpected close would be recorded too.
        if (msg >= MM_WOM_OPEN && msg <= MM_WOM_DONE)
            messages.push_back(msg);
        return std::nullopt;
    });
    PCMWAVEFORMAT format = Format(8000, 1, 8);
    HWAVEOUT handle;
    ASSERT_EQ(
        waveOutOpen(&handle, WAVE_MAPPER, &format.wf, window.Handle().value, 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    // 80 bytes at 8000 per second last exactly the 10 ms advanced below, so a buffer due at the
    // very end of an advance counts as done.
    char bytes[80] = {};
    WAVEHDR header {};
    header.lpData = bytes;
    header.dwBufferLength = sizeof bytes;
    ASSERT_EQ(waveOutPrepareHeader(handle, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(handle, &header, sizeof header), MMSYSERR_NOERROR);
    desktop.Advance(10);
    MSG msg;
    // Posted messages reach the window procedure only when dispatched, so the list can be checked
    // only after this loop. The close comes later and is not in it.
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD))
        DispatchMessage(&msg);
    EXPECT_THAT(messages, ElementsAre(MM_WOM_OPEN, MM_WOM_DONE));
    EXPECT_EQ(waveOutClose(handle), MMSYSERR_NOERROR);
}

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct FormatCase {
    const char* name;
    PCMWAVEFORMAT format;
    MMRESULT result;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the case.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

class WaveOutFormatTest : public ::testing::TestWithParam<FormatCase> { };

// A query checks the format without opening anything, so no place for a handle is needed.
TEST_P(WaveOutFormatTest, OnlySoundPcmFormatsOpen)
{
    TestDesktop desktop;
    const FormatCase& c = GetParam();
    EXPECT_EQ(waveOutOpen(nullptr, 0, &c.format.wf, 0, 0, WAVE_FORMAT_QUERY), c.result);
}

// Works on its own copy, so one field can be spoiled after Format has made all of them agree.
PCMWAVEFORMAT Broken(PCMWAVEFORMAT format, void (*change)(PCMWAVEFORMAT&))
{
    change(format);
    return format;
}

// Three channels, twelve bits and the low rate pass through Format, so their derived fields agree
// and the value itself is what gets refused. The last case is the reverse: good values with a byte
// rate of 1 instead of 88200.
INSTANTIATE_TEST_SUITE_P(Formats, WaveOutFormatTest,
    ::testing::Values(FormatCase { "Stereo16", Format(44100, 2, 16), MMSYSERR_NOERROR },
        FormatCase { "Mono8", Format(8000, 1, 8), MMSYSERR_NOERROR },
        FormatCase { "ThreeChannels", Format(44100, 3, 16), WAVERR_BADFORMAT },
        FormatCase { "TwelveBits", Format(44100, 2, 12), WAVERR_BADFORMAT },
        FormatCase { "RateTooLow", Format(1000, 1, 8), WAVERR_BADFORMAT },
        FormatCase {
            "NotPcm", Broken(Format(22050, 2, 16), [](PCMWAVEFORMAT& f) { f.wf.wFormatTag = 2; }), WAVERR_BADFORMAT },
        FormatCase { "WrongByteRate", Broken(Format(22050, 2, 16), [](PCMWAVEFORMAT& f) { f.wf.nAvgBytesPerSec = 1; }),
            WAVERR_BADFORMAT }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveOutTest, DevicesAndFailuresAreTheTestsChoice)
{
    TestDesktop desktop;
    EXPECT_EQ(waveOutGetNumDevs(), 1);
    WaveOutDeviceSpec failing = SoundCapture::DefaultWaveOut();
    // The device still exists and reports its capabilities; the chosen error appears when it is
    // opened. With no support flags, setting the volume is refused as well.
    failing.openError = MMSYSERR_ALLOCATED;
    failing.support = 0;
    desktop.Sound().SetWaveDevices({ failing });
    WAVEOUTCAPS caps {};
    ASSERT_EQ(waveOutGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wChannels, 2);
    // Devices count from 0, so with one device the number 1 is already out of range.
    EXPECT_EQ(waveOutGetDevCaps(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
    PCMWAVEFORMAT format = Format(8000, 1, 8);
    HWAVEOUT handle;
    EXPECT_EQ(waveOutOpen(&handle, 0, &format.wf, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(waveOutSetVolume(0, 0xFFFF), MMSYSERR_NOTSUPPORTED);
    char text[MAXERRORLENGTH];
    EXPECT_EQ(waveOutGetErrorText(WAVERR_BADFORMAT, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_STREQ(text, "The device cannot play this wave format.");
}

TEST(WaveOutTest, WritingNeedsAPreparedHeader)
{
    TestDesktop desktop;
    WaveFixture wave;
    ASSERT_EQ(wave.Open(Format(8000, 1, 8)), MMSYSERR_NOERROR);
    // Filled in by hand instead of through Prepare, so the missing prepared flag is all that is
    // wrong.
    wave.first.lpData = wave.data.data();
    wave.first.dwBufferLength = 10;
    EXPECT_EQ(waveOutWrite(wave.handle, &wave.first, sizeof wave.first), WAVERR_UNPREPARED);
    // The header is still unprepared here, yet the error names the handle: the handle is checked
    // first.
    EXPECT_EQ(waveOutWrite(HWAVEOUT(), &wave.first, sizeof wave.first), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutClose(wave.handle), MMSYSERR_NOERROR);
}

} // namespace
