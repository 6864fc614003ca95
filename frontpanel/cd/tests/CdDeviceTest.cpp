// The CD device against the simulated drive: requests byte for byte, the track table, disc ids,
// seeks, pause, eject, disc changes and drive selection.

#include "CdDevice.h"
#include "CdTestDiscs.h"

#include "platform/AllocationFaults.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using cdtest::LastPlay;
using cdtest::Requests;
using ::testing::ElementsAre;
using Req = std::pair<int, int>;

namespace {

constexpr int kIoctlIn = 3;
constexpr int kIoctlOut = 12;
constexpr int kPlay = 0x84;
constexpr int kStop = 0x85;
constexpr int kResume = 0x88;
// Stands in the code's place for requests that carry none, such as a stop.
constexpr int kNone = -1;

// Holds the simulated machine; a test puts a disc in with StartWith and then builds its own
// CdDevice. The folder is initialized from the desktop, so it must stay declared after it.
struct CdDeviceFixture : ::testing::Test {
    TestDesktop desktop;
    std::filesystem::path folder = desktop.DriveC() / "discs";

    void StartWith(const std::string& disc, unsigned drives = 1) { cdtest::SetUpDrive(folder, disc, drives); }

    // A device built just after a disc change needs the polls that check and read the new disc.
    static void Settle(CdDevice& device)
    {
        // A changed disc takes TocState through 1 and 2 to 0, one step per GetMode; the limit of
        // three calls keeps a disc that does not get there from looping forever.
        for (int i = 0; i < 3 && device.TocState() != 0; ++i)
            (void)device.GetMode();
    }
};

} // namespace

TEST(CdConversions, RedBookToHsg)
{
    // The expected value is (minute * 60 + second) * 75 + frame - 150, which puts 0:02.00 at 0.
    // For example, 0x031600 is 3:22.00, so 202 * 75 - 150 = 15000; times before 0:02.00 come out
    // negative.
    struct Case {
        DWORD redBook;
        int32_t hsg;
    } cases[] = { { 0x000200, 0 }, { 0x000000, -150 }, { 0x010000, 4350 }, { 0x031600, 15000 }, { 0x3B3B4A, 269849 } };
    for (const Case& c : cases)
        EXPECT_EQ(RedBookToHsg(c.redBook), c.hsg) << std::hex << c.redBook;
    EXPECT_EQ(MakeCdPosition(2, 1, 3, 4), 0x02010304u);
}

// The order of the requests is part of the check: the constructor opens the device, checks the
// disc and reads one record for each of its three tracks before the two stops. The log is cleared
// first, so it begins with the constructor.
TEST_F(CdDeviceFixture, StartUpReadsTheTableWithTheseRequests)
{
    StartWith("three.cd");
    ClearCdRequests();
    CdDevice device;
    EXPECT_EQ(CdRequests().front().function, 0x1500);
    EXPECT_THAT(Requests(),
        ElementsAre(Req { 13, kNone }, Req { kIoctlIn, 6 }, Req { kIoctlIn, 10 }, Req { kIoctlOut, 3 }, // open
            Req { kIoctlIn, 6 }, Req { kIoctlIn, 9 }, Req { kIoctlIn, 15 }, // check the disc
            Req { kIoctlIn, 10 }, Req { kIoctlIn, 11 }, Req { kIoctlIn, 11 }, Req { kIoctlIn, 11 }, // the table
            Req { kStop, kNone }, Req { kStop, kNone }));
    EXPECT_EQ(device.TocState(), 0);
    EXPECT_EQ(device.GetMode(), CdDevice::kStopped);

    // Entry 0 covers the whole disc, and its length counts from 0:00, not from track 1's start at
    // 0:02: 9 * 60 + 22 = 562 seconds, against 200 + 300 + 60 = 560 for the tracks together.
    const CdTrackEntry& whole = device.Entry(0);
    EXPECT_EQ(whole.track, 0);
    EXPECT_EQ(whole.endMinute, 9);
    EXPECT_EQ(whole.endSecond, 22);
    EXPECT_EQ(whole.lengthInSeconds, 9 * 60 + 22);
    const CdTrackEntry& first = device.Entry(1);
    EXPECT_EQ(first.startSecond, 2);
    EXPECT_EQ(first.endMinute, 3);
    EXPECT_EQ(first.endSecond, 22);
    EXPECT_EQ(first.lengthMinutes, 3);
    EXPECT_EQ(first.lengthSeconds, 20);
    EXPECT_EQ(device.GetTrackSeconds(2), 300);
    EXPECT_EQ(device.TrackCount(), 3);
}

TEST_F(CdDeviceFixture, RequestBytes)
{
    StartWith("three.cd");
    ClearCdRequests();
    CdDevice device;
    // These point into the recorded requests, so they must be read before the next
    // ClearCdRequests. For the status and the disc information the first request is kept, for the
    // channels the last.
    const CdRequestRecord* status = nullptr;
    const CdRequestRecord* discInfo = nullptr;
    const CdRequestRecord* channels = nullptr;
    for (const auto& r : CdRequests()) {
        if (r.Code() == 6 && !status)
            status = &r;
        if (r.Code() == 10 && !discInfo)
            discInfo = &r;
        if (r.Command() == kIoctlOut && r.Code() == 3)
            channels = &r;
    }
    ASSERT_TRUE(status && discInfo && channels);
    auto word = [](const CdRequestRecord& r, size_t at) { return r.request[at] | r.request[at + 1] << 8; };
    EXPECT_EQ(status->request.size(), 26u);
    EXPECT_EQ(status->request[2], 3);
    EXPECT_EQ(word(*status, 3), 0) << "status cleared";
    EXPECT_EQ(status->request[13], 0);
    // Area A follows the 26-byte request directly and area B begins 11 bytes later, at 37; the
    // equal words at offset 16 put both in the same segment.
    EXPECT_EQ(word(*status, 14), 26) << "area A";
    EXPECT_EQ(word(*discInfo, 14), 37) << "area B";
    EXPECT_EQ(word(*status, 16), word(*discInfo, 16));
    EXPECT_NE(word(*status, 16), 0);
    // The counts include the code byte: 1 + 4 for the status, and 1 + 2 track numbers + 4 for the
    // lead-out's address.
    EXPECT_EQ(word(*status, 18), 5);
    EXPECT_EQ(word(*discInfo, 18), 7);
    for (size_t i = 20; i < 26; ++i)
        EXPECT_EQ(status->request[i], 0);
    // After the code come four pairs, an input channel and its volume for each output, so each
    // channel goes to the output of its own number at 255.
    EXPECT_THAT(channels->block, ElementsAre(3, 0, 255, 1, 255, 2, 255, 3, 255));
    EXPECT_EQ(CdDriveState(0).opens, 1u);

    const CdRequestRecord& stop = CdRequests().back();
    EXPECT_EQ(stop.request.size(), 13u);
    EXPECT_EQ(stop.request[2], kStop);

    ClearCdRequests();
    EXPECT_EQ(device.PlayTrack(2, false), 1);
    // The second number is a count, not an end position: track 2 lasts 300 seconds, and 300 * 75 =
    // 22500.
    EXPECT_EQ(LastPlay(), (std::pair<int32_t, int32_t>(15000, 22500))) << "3:22.00 to 8:22.00";
    for (const auto& r : CdRequests())
        if (r.Command() == kPlay) {
            EXPECT_EQ(r.request.size(), 22u);
            EXPECT_EQ(r.request[13], 0) << "HSG";
        }
    EXPECT_EQ(device.PlayTrack(1, true), 1);
    EXPECT_EQ(LastPlay(), (std::pair<int32_t, int32_t>(0, 42000))) << "to the lead-out";
}

TEST_F(CdDeviceFixture, ClosingSendsDeviceClose)
{
    StartWith("three.cd");
    {
        // The inner scope ends the device's life, so its destructor has run by the time the closes
        // are counted.
        CdDevice device;
    }
    EXPECT_EQ(CdDriveState(0).closes, 1u);
}

// The identifier is formed in two ways: the ten-track disc adds up its tracks' packed start times,
// the two-track disc their packed lengths.
TEST_F(CdDeviceFixture, DiscIds)
{
    StartWith("ten.cd");
    {
        CdDevice device;
        ASSERT_EQ(device.TrackCount(), 10);
        DWORD sum = 0;
        for (int i = 1; i <= 10; ++i)
            sum += DWORD(device.Entry(i).startMinute) << 16 | DWORD(device.Entry(i).startSecond) << 8
                | DWORD(device.Entry(i).startFrame);
        EXPECT_EQ(device.GetDiscId(), sum);
        EXPECT_EQ(device.Entry(2).startMinute, 1);
        EXPECT_EQ(device.Entry(2).startSecond, 42);
        EXPECT_EQ(device.Entry(2).startFrame, 10);
    }
    InsertCd(0, "two.cd");
    {
        CdDevice device;
        Settle(device);
        ASSERT_EQ(device.TrackCount(), 2);
        // 4:08.30 and 2:49.55
        EXPECT_EQ(device.GetDiscId(), (DWORD(4) << 16 | 8 << 8 | 30) + (DWORD(2) << 16 | 49 << 8 | 55));
    }
    InsertCd(0, "");
    {
        CdDevice device;
        EXPECT_EQ(device.GetDiscId(), 0u) << "no disc: no tracks";
    }
}

TEST_F(CdDeviceFixture, WithoutADriveNothingIsSent)
{
    StartWith("three.cd");
    SetCdDrives({});
    ClearCdRequests();
    CdDevice device;
    EXPECT_TRUE(device.Unusable());
    EXPECT_EQ(device.GetDiscId(), 0xFFFFFFFFu);
    EXPECT_EQ(device.TrackCount(), 0);
    // Starting from values other than 0 shows that GetTrackTime writes all three even without a
    // drive.
    WORD track = 9, minute = 9, second = 9;
    device.GetTrackTime(track, minute, second);
    EXPECT_EQ(track + minute + second, 0);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(CdDeviceFixture, WithoutConventionalMemoryNothingIsSent)
{
    StartWith("three.cd");
    ClearCdRequests();
    // Allocations fail just while the constructor runs; this is lifted before the checks, which
    // may need memory themselves.
    FailAllocationsFrom(1);
    CdDevice device;
    ResetAllocationFaults();
    EXPECT_TRUE(device.Unusable());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(CdDeviceFixture, PlayTrackZeroSendsNothing)
{
    StartWith("three.cd");
    CdDevice device;
    ClearCdRequests();
    EXPECT_EQ(device.PlayTrack(0, false), 1);
    EXPECT_TRUE(Requests().empty());
}

// The expected start is the track's start plus the new second * 75. Track 1 lasts 200 seconds, so
// 195 + 5 still plays, from its very end, while 196 + 5 sends no play. Going back stops at the
// track's start: second 3 less 5 plays from 0.
TEST_F(CdDeviceFixture, SeekTable)
{
    StartWith("three.cd");
    CdDevice device;
    struct Case {
        const char* what;
        int track;
        int atSeconds;
        int seek; // + forward, - backward
        int32_t playsFrom; // -1: no play
    } cases[] = {
        { "0:58 of a long track, forward 5", 2, 58, 5, 15000 + 63 * 75 },
        { "3:16 of a 3:20 track, forward 5", 1, 196, 5, -1 },
        { "3:15 of a 3:20 track, forward 5", 1, 195, 5, 200 * 75 },
        { "0:03, back 5", 2, 3, -5, 15000 },
        { "1:02, back 5", 2, 62, -5, 15000 + 57 * 75 },
        { "last track of 1:00 at 0:58, forward 1: no last second to keep", 3, 58, 1, 37500 + 59 * 75 },
        { "last track of 1:00 at 0:59, forward 2: past its length", 3, 59, 2, -1 },
    };
    for (const Case& c : cases) {
        device.PlayTrack(c.track, false);
        desktop.Advance(static_cast<uint64_t>(c.atSeconds) * 1000);
        // PlayTrack has sent a play of its own, which would otherwise be counted as the seek's.
        ClearCdRequests();
        if (c.seek > 0)
            device.SeekForward(c.seek);
        else
            device.SeekBackward(-c.seek);
        EXPECT_EQ(cdtest::CountCommand(kPlay), c.playsFrom < 0 ? 0u : 1u) << c.what;
        if (c.playsFrom >= 0) {
            EXPECT_EQ(LastPlay().first, c.playsFrom) << c.what;
        }
        device.StopAndReset();
    }
}

TEST_F(CdDeviceFixture, TheLastSecondOfTheDiscIsNotSoughtInto)
{
    StartWith("two.cd"); // track 2 is 2:49.55 long
    CdDevice device;
    // From 162 the target is 167 seconds, which is played; from 163 it is 168, which is refused
    // although the track runs to 169 seconds and 55 frames.
    for (int at : { 162, 163 }) {
        device.PlayTrack(2, false);
        desktop.Advance(static_cast<uint64_t>(at) * 1000);
        ClearCdRequests();
        device.SeekForward(5);
        EXPECT_EQ(cdtest::CountCommand(kPlay), at == 162 ? 1u : 0u) << "at 2:" << at - 120;
        device.StopAndReset();
    }
}

// The first Pause goes out as a stop request and the second as a resume, so the drive sees no
// separate pause; the mode is what tells a paused play from a stopped one.
TEST_F(CdDeviceFixture, PausingTwiceResumes)
{
    StartWith("three.cd");
    CdDevice device;
    device.PlayTrack(1, false);
    EXPECT_EQ(device.GetMode(), CdDevice::kPlaying);
    ClearCdRequests();
    device.Pause();
    EXPECT_EQ(cdtest::CountCommand(kStop), 1u);
    EXPECT_EQ(device.GetMode(), CdDevice::kPaused);
    ClearCdRequests();
    device.Pause();
    EXPECT_EQ(cdtest::CountCommand(kResume), 1u);
    EXPECT_EQ(device.GetMode(), CdDevice::kPlaying);
}

TEST_F(CdDeviceFixture, APlayThatRanOutIsStoppedNotPaused)
{
    StartWith("three.cd");
    CdDevice device;
    device.PlayTrack(3, false);
    // Track 3 lasts 60 seconds, so by now the play has ended by itself.
    desktop.Advance(61'000);
    EXPECT_EQ(device.GetMode(), CdDevice::kStopped);
    EXPECT_EQ(device.DeviceState(), 4);
    ClearCdRequests();
    device.Pause();
    EXPECT_EQ(cdtest::CountCommand(kResume), 0u) << "stopped: nothing to resume";
}

TEST_F(CdDeviceFixture, EjectToggle)
{
    StartWith("three.cd");
    CdDevice device;
    device.PlayTrack(1, false);
    (void)device.GetMode();
    ClearCdRequests();
    device.EjectToggle();
    // The audio is stopped before output code 0 opens the tray; closing it again, with code 5,
    // needs no stop.
    EXPECT_THAT(Requests(), ElementsAre(Req { kIoctlIn, 6 }, Req { kStop, kNone }, Req { kStop, kNone }, Req { kIoctlOut, 0 }));
    EXPECT_EQ(device.DeviceState(), 1);
    EXPECT_TRUE(CdDriveState(0).trayOpen);
    EXPECT_EQ(device.GetMode(), CdDevice::kNotReady);

    ClearCdRequests();
    device.EjectToggle();
    EXPECT_THAT(Requests(), ElementsAre(Req { kIoctlIn, 6 }, Req { kIoctlOut, 5 }));
    EXPECT_EQ(device.DeviceState(), 4);
    EXPECT_FALSE(CdDriveState(0).trayOpen);
}

// Each GetMode call takes the new disc one step further: the first reports the change, the second
// checks the disc and the third reads its table. The calls cannot be merged or reordered without
// changing the states expected between them.
TEST_F(CdDeviceFixture, ADiscChangeIsNotReadyThenCheckedThenRead)
{
    StartWith("three.cd");
    CdDevice device;
    ASSERT_EQ(device.TrackCount(), 3);
    InsertCd(0, "ten.cd");
    EXPECT_EQ(device.GetMode(), CdDevice::kNotReady);
    EXPECT_EQ(device.TocState(), 1);
    EXPECT_EQ(device.GetMode(), CdDevice::kStopped) << "checked, first track cued";
    EXPECT_EQ(device.TocState(), 2);
    ClearCdRequests();
    EXPECT_EQ(device.GetMode(), CdDevice::kStopped);
    EXPECT_EQ(device.TocState(), 0);
    EXPECT_EQ(cdtest::CountCommand(kIoctlIn), 1u + 10u) << "disc information, ten tracks";
    EXPECT_EQ(device.TrackCount(), 10);
}

TEST_F(CdDeviceFixture, AnUnreadableDiscLeavesNoTracks)
{
    StartWith("three.cd");
    // The description has no lead-out line, and the drive then reports the disc as one it cannot
    // read.
    std::ofstream(folder / "bad.cd") << "track 1 0:02.00\n";
    CdDevice device;
    OpenCdTray(0);
    EXPECT_EQ(device.GetMode(), CdDevice::kNotReady);
    InsertCd(0, "bad.cd");
    EXPECT_EQ(device.GetMode(), CdDevice::kClosedNotReady);
    EXPECT_EQ(device.TrackCount(), 0);
    EXPECT_EQ(device.GetMode(), CdDevice::kClosedNotReady);
    EXPECT_EQ(device.GetDiscId(), 0u);
}

TEST_F(CdDeviceFixture, TrackTimeFollowsThePlay)
{
    StartWith("three.cd");
    CdDevice device;
    device.PlayTrack(2, false);
    // The half second is dropped, not rounded up: 75.5 seconds show as 1:15.
    desktop.Advance(75'500);
    WORD track = 0, minute = 0, second = 0;
    device.GetTrackTime(track, minute, second);
    EXPECT_EQ(track, 2);
    EXPECT_EQ(minute, 1);
    EXPECT_EQ(second, 15);
}

TEST_F(CdDeviceFixture, ASlowDriveIsWaitedFor)
{
    StartWith("three.cd");
    CdDevice device;
    // Set after the constructor, so that the lag does not touch the start-up.
    SetCdQChannelLag(3);
    ClearCdRequests();
    device.PlayTrack(2, false);
    size_t qReads = 0;
    for (const auto& r : Requests())
        qReads += r == Req { kIoctlIn, 12 } ? 1 : 0;
    // Three old-track answers, the new track, then 52 more waits that see it at once.
    EXPECT_EQ(qReads, 4u + 52u);
}

// The number in the cdaudio value, after the driver's name or alone, counts from 0 in the drive
// list: with drives 3 and 4, 1 picks drive 4. With no number, or with 2, which is past the end,
// the first drive is taken.
TEST_F(CdDeviceFixture, DriveSelection)
{
    struct Case {
        const char* cdaudio;
        unsigned drives;
        WORD expectedDrive;
    } cases[] = {
        { "mcicda.drv", 2, 3 },
        { "mcicda.drv 1", 2, 4 },
        { "1", 2, 4 },
        { "2", 2, 3 },
        { "", 1, 3 },
    };
    for (const Case& c : cases) {
        StartWith("three.cd", c.drives);
        // The setting and the drive list must be in place before the device is built, since the
        // constructor's own requests are what is checked.
        WritePrivateProfileString("mci", "cdaudio", c.cdaudio, "system.ini");
        SetCdDrives(c.drives == 2 ? std::vector<BYTE> { 3, 4 } : std::vector<BYTE> { 3 });
        ClearCdRequests();
        CdDevice device;
        // With no requests the loop below would pass without having compared anything.
        ASSERT_FALSE(Requests().empty());
        for (const auto& r : CdRequests()) {
            if (r.function == 0x1510) {
                EXPECT_EQ(r.drive, c.expectedDrive) << c.cdaudio;
            }
        }
    }
}
