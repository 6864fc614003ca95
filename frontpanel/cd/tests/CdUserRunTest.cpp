// A user's run with the demo disc on virtual time: play track 2, seek, pause, resume and eject, and
// the drive's requests and the sound that reaches the wave output agree.

#include "CdDevice.h"
#include "CdTestDiscs.h"

#include "platform/testing/CdRom.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using namespace platform::testing;

namespace {

constexpr size_t kBytesPerSecond = 8000; // the demo tones: 8 kHz, 8-bit, mono

} // namespace

TEST(CdUserRun, TheDemoDiscPlaysSeeksPausesAndEjects)
{
    TestDesktop desktop;
    CdDevice device; // a new user's machine: drive D: with the demo disc "tones.cd"
    ASSERT_FALSE(device.Unusable());
    ASSERT_EQ(device.TrackCount(), 4);
    EXPECT_EQ(device.GetTrackSeconds(2), 55);
    ClearCdRequests();
    const auto& writes = desktop.Sound().WaveWrites();
    size_t before = writes.size();

    uint64_t start = desktop.ElapsedMs();
    device.PlayTrack(2, true); // in normal mode the drive plays on to the disc's end
    EXPECT_EQ(device.GetMode(), CdDevice::kPlaying);
    ASSERT_EQ(writes.size(), before + 1);
    EXPECT_EQ(writes.back().bytes, 55 * kBytesPerSecond) << "track 2's tone";
    EXPECT_EQ(writes.back().doneMs, start + 55'000);

    desktop.Advance(10'000);
    device.SeekForward(5);
    WORD track = 0, minute = 0, second = 0;
    device.GetTrackTime(track, minute, second);
    EXPECT_EQ(track, 2);
    EXPECT_EQ(second, 15);
    ASSERT_EQ(writes.size(), before + 2);
    EXPECT_EQ(writes.back().ms, start + 10'000);
    EXPECT_EQ(writes.back().bytes, 40 * kBytesPerSecond) << "from 0:15 of track 2";

    desktop.Advance(5'000);
    EXPECT_EQ(device.GetMode(), CdDevice::kPlaying);
    device.Pause();
    EXPECT_EQ(device.GetMode(), CdDevice::kPaused);
    desktop.Advance(3'000);
    device.GetTrackTime(track, minute, second);
    EXPECT_EQ(CdDriveState(0).audio, CdAudio::Paused);
    EXPECT_EQ(writes.size(), before + 2) << "nothing is heard while paused";

    device.Pause();
    ASSERT_EQ(writes.size(), before + 3);
    EXPECT_EQ(writes.back().ms, start + 18'000);
    EXPECT_EQ(writes.back().bytes, 35 * kBytesPerSecond) << "resumed at 0:20";

    desktop.Advance(35'000);
    ASSERT_EQ(writes.size(), before + 4) << "the drive reaches track 3";
    EXPECT_EQ(writes.back().bytes, 70 * kBytesPerSecond);
    device.GetTrackTime(track, minute, second);
    EXPECT_EQ(track, 3);

    device.EjectToggle();
    EXPECT_TRUE(CdDriveState(0).trayOpen);
    desktop.Advance(120'000);
    EXPECT_EQ(writes.size(), before + 4) << "track 4 is never reached";

    // Track 2 starts at sector 3000, the lead-out is at 15750.
    EXPECT_EQ(cdtest::PlayRequests(), (std::vector<std::pair<int32_t, int32_t>> { { 3000, 12750 }, { 4125, 11625 } }));
    std::vector<int> others;
    for (const auto& r : CdRequests())
        if (r.Command() == 0x85 || r.Command() == 0x88 || (r.Command() == 12 && r.Code() == 0))
            others.push_back(r.Command() == 12 ? 0 : r.Command());
    EXPECT_EQ(others, (std::vector<int> { 0x85, 0x88, 0x85, 0x85, 0 })) << "pause, resume, stop twice, eject";
}
