// The CD-ROM extensions and the simulated drive, driven as a program drives them: requests in
// conventional memory sent down through DPMI's real-mode interrupt.

#include "kernel/Desktop.h"
#include "platform/Dos.h"
#include "platform/Drives.h"
#include "platform/Multimedia.h"
#include "platform/Profile.h"
#include "platform/testing/CdRom.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace platform::testing;

namespace {

// Sends CD-ROM requests the way a real-mode caller would and checks status words, reply blocks,
// the drive's state and the sound it starts. CdFixture writes a three-track disc, inserts it and
// allocates one conventional block, which the tests fill through a selector and the extensions
// reach through its segment. Ioctl and Play build a request there, SendRequest issues it and
// returns its status, and replies are read from the same block. Time passes only when a test
// advances the desktop, so positions are exact. Drives are numbered from A as 0, so D is 3.
constexpr BYTE kDriveD = 3;
// A status word combines these flags with an error code in its low byte: a request refused with
// code 0x0C returns 0x810C.
constexpr WORD kError = 0x8000;
constexpr WORD kBusy = 0x0200;
constexpr WORD kDone = 0x0100;
// Clear of the request at offset 0, whose longest form here is 26 bytes, and with 32 of the 64
// bytes left for the block.
constexpr size_t kArea = 32; // where the tests put control blocks

void WriteWav(const std::filesystem::path& path, unsigned seconds)
{
    const uint32_t rate = 8000;
    // One channel of 8-bit samples is one byte per sample, so 10 seconds make 80000 bytes.
    uint32_t bytes = rate * seconds;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF length leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // samples.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    out << "data";
    u32(bytes);
    // Unsigned 8-bit samples rest at 0x80, so the sound is silent; the tests measure its length,
    // not its content.
    out << std::string(bytes, '\x80');
}

// The temporary stream closes at the end of the statement, so the text is on disk before the disc
// is inserted.
void WriteText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// Track 1 0:02-0:12 with 10 s of sound, track 2 0:12-0:32 with 8 s, track 3 0:32-0:52 silent.
constexpr const char* kTestDisc = "# three tracks\n"
                                  "track 1 0:02.00 a.wav\n"
                                  "track 2 0:12.00 b.wav\n"
                                  "track 3 0:32.00\n"
                                  "leadout 0:52.00\n";

// ES holds a real-mode segment, and BX the offset of the caller's buffer within it. The returned
// registers are those the interrupt left behind.
RealModeCallStructure CallExtensions(WORD segment, WORD ax, WORD bx, WORD cx)
{
    RealModeCallStructure regs {};
    regs.eax = ax;
    regs.ebx = bx;
    regs.ecx = cx;
    regs.es = segment;
    EXPECT_TRUE(DpmiSimulateRealModeInterrupt(0x2F, 0, 0, &regs));
    return regs;
}

// A device request in the conventional memory at `segment`, whose bytes are `bytes`; its status.
WORD SendRequest(uint8_t* bytes, WORD segment, BYTE command, BYTE length, BYTE drive = kDriveD)
{
    bytes[0] = length;
    bytes[2] = command;
    // Cleared first, so that a status left by an earlier request cannot pass for this one's
    // answer.
    bytes[3] = bytes[4] = 0;
    // The zero is the offset of the request, which therefore has to start at the beginning of the
    // block.
    CallExtensions(segment, 0x1510, 0, drive);
    return static_cast<WORD>(bytes[3] | bytes[4] << 8);
}

WORD PlayRequest(uint8_t* bytes, WORD segment, int32_t start, int32_t count)
{
    // Mode 0 counts in sectors, 75 to the second, with sector 0 at 0:02.00. So 0:12.00 is (12 - 2)
    // * 75 = 750.
    bytes[13] = 0;
    // Copied bytewise because offsets 14 and 18 are not aligned for a 4-byte value.
    std::memcpy(bytes + 14, &start, 4);
    std::memcpy(bytes + 18, &count, 4);
    return SendRequest(bytes, segment, 0x84, 22);
}

struct CdFixture : ::testing::Test {
    TestDesktop desktop;
    // Depends on the desktop's drive C, so it must stay declared after the desktop.
    std::filesystem::path folder = desktop.DriveC() / "discs";
    WORD selector = 0;
    WORD segment = 0;
    uint8_t* bytes = nullptr;

    CdFixture()
    {
        std::filesystem::create_directories(folder);
        WriteWav(folder / "a.wav", 10);
        WriteWav(folder / "b.wav", 8);
        WriteText(folder / "test.cd", kTestDisc);
        SetCdDiscFolder(folder);
        SetCdDrives({ kDriveD });
        // The first argument is an index into the list given to SetCdDrives, not a drive number.
        // The folder, the drive and the disc's files are all in place by now, since only a bare
        // file name is passed.
        InsertCd(0, "test.cd");
        // One block with two addresses: the low word is a selector for this program's pointer, the
        // high word the segment for real-mode calls. Freeing it takes the selector.
        DWORD block = GlobalDosAlloc(64);
        selector = LOWORD(block);
        segment = HIWORD(block);
        bytes = static_cast<uint8_t*>(MAKELP(selector, 0));
    }
    ~CdFixture() override { (void)GlobalDosFree(selector); }

    DWORD Get32(size_t at) const
    {
        DWORD v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    }
    void Put32(size_t at, DWORD v) { std::memcpy(bytes + at, &v, 4); }
    void Put16(size_t at, WORD v) { std::memcpy(bytes + at, &v, 2); }

    RealModeCallStructure Call(WORD ax, WORD bx, WORD cx) { return CallExtensions(segment, ax, bx, cx); }
    WORD Send(BYTE command, BYTE length, BYTE drive = kDriveD)
    {
        return SendRequest(bytes, segment, command, length, drive);
    }
    // Puts the control block at kArea and a far pointer to it, offset then segment, at byte 14 of
    // the request. Passing another transferOffset makes the request point elsewhere while the
    // block stays where it is.
    WORD Ioctl(BYTE command, std::initializer_list<uint8_t> block, WORD count, WORD transferOffset = kArea)
    {
        // Wipes the previous reply, so bytes the drive does not write read as zero.
        std::memset(bytes + kArea, 0, 32);
        std::copy(block.begin(), block.end(), bytes + kArea);
        Put32(14, MAKELONG(transferOffset, segment));
        Put16(18, count);
        return Send(command, 26);
    }
    // The argument is the byte after the code, such as the track number for code 11.
    WORD Input(BYTE code, WORD count, BYTE argument = 0) { return Ioctl(3, { code, argument }, count); }
    WORD Play(int32_t start, int32_t count) { return PlayRequest(bytes, segment, start, count); }
    // Counted from the start of the control block, so index 0 is the code and replies begin at 1.
    uint8_t At(size_t i) const { return bytes[kArea + i]; }
    DWORD BlockDword(size_t i) const { return Get32(kArea + i); }
};

} // namespace

TEST_F(CdFixture, DriveCountAndLetters)
{
    SetCdDrives({ 3, 5 });
    RealModeCallStructure regs = Call(0x1500, 0, 0);
    EXPECT_EQ(regs.ebx & 0xFFFF, 2u);
    EXPECT_EQ(regs.ecx & 0xFFFF, 3u);
    // BX is 8, so the letters land at offset 8 of the block, one byte per drive.
    Call(0x150D, 8, 0);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[9], 5);

    SetCdDrives({});
    regs = Call(0x1500, 0, 0);
    EXPECT_EQ(regs.ebx & 0xFFFF, 0u) << "no extensions: BX stays 0";

    // Called without the DPMI step, the count and first drive still come back in registers. The
    // list of letters needs memory at ES:BX, and here ES holds a selector, so that call fails with
    // carry.
    DosRegisters direct { .ax = 0x1500 };
    SetCdDrives({ kDriveD });
    DosInterrupt(0x2F, direct);
    EXPECT_EQ(direct.bx, 1);
    EXPECT_EQ(direct.cx, kDriveD);
    DosRegisters letters { .ax = 0x150D, .bx = 0, .es = selector };
    DosInterrupt(0x2F, letters);
    EXPECT_TRUE(letters.flags & kCarryFlag) << "a selector reaches no real-mode memory";
}

TEST_F(CdFixture, ReadsTheTableOfContents)
{
    EXPECT_EQ(Input(6, 5), kDone);
    // Bit 0 is the open door and bit 11 the missing disc; both have to be clear.
    EXPECT_EQ(BlockDword(1) & 0x0801, 0u) << "door closed, disc in";
    EXPECT_EQ(Input(9, 2), kDone);
    EXPECT_EQ(At(1), 0xFF) << "the disc was just put in";
    EXPECT_EQ(Input(9, 2), kDone);
    EXPECT_EQ(At(1), 0x01) << "reported once";

    EXPECT_EQ(Input(10, 7), kDone);
    EXPECT_EQ(At(1), 1);
    EXPECT_EQ(At(2), 3);
    // Seconds sit in the second byte: 0x34 is 52. Track 2's start below reads 0x0C, or 12, in the
    // same way.
    EXPECT_EQ(BlockDword(3), 0x00003400u) << "lead-out 0:52.00, frame in the low byte";
    EXPECT_EQ(Input(11, 7, 2), kDone);
    EXPECT_EQ(BlockDword(2), 0x00000C00u);
    EXPECT_EQ(Input(11, 7, 4), kError | kDone | 0x0C) << "no track 4";
}

TEST_F(CdFixture, PlayAdvancesWithTheClockAndStopsTwice)
{
    ASSERT_EQ(Play(750, 1500), kDone | kBusy) << "0:12.00 to 0:32.00: track 2";
    // 3.5 s * 75 is 262.5, and the half sector is dropped.
    desktop.Advance(3500);
    EXPECT_EQ(Input(12, 11), kDone | kBusy);
    EXPECT_EQ(At(2), 0x02) << "track, BCD";
    EXPECT_EQ(At(4), 0);
    EXPECT_EQ(At(5), 3);
    EXPECT_EQ(At(6), 37) << "3.5 s is 262 sectors: 3 s and 37 frames";
    EXPECT_EQ(Input(15, 11), kDone | kBusy);
    // Bit 0 of this byte is the paused flag, clear while the disc plays and set after the first
    // stop.
    EXPECT_EQ(At(1) & 1, 0);

    EXPECT_EQ(Send(0x85, 13), kDone) << "the first stop pauses";
    EXPECT_EQ(CdDriveState(0).audio, CdAudio::Paused);
    EXPECT_EQ(Input(15, 11), kDone);
    EXPECT_EQ(At(1) & 1, 1);
    // 0x0F is 15 seconds and 0x25 is frame 37: the track's start at 0:12.00 plus the 3 s and 37
    // frames already played.
    EXPECT_EQ(BlockDword(3), 0x00000F25u) << "resume at 0:15.37";
    EXPECT_EQ(BlockDword(7), 0x00002000u) << "up to 0:32.00";

    // Time spent paused must not move the disc. The sector checked below adds only the one second
    // played after resuming: 750 + 262 + 75 = 1087.
    desktop.Advance(5000);
    EXPECT_EQ(Send(0x88, 13), kDone | kBusy) << "resume";
    desktop.Advance(1000);
    EXPECT_EQ(CdDriveState(0).sector, 750 + 262 + 75);
    EXPECT_EQ(Send(0x85, 13), kDone);
    EXPECT_EQ(Send(0x85, 13), kDone) << "the second stop forgets the place";
    EXPECT_EQ(CdDriveState(0).audio, CdAudio::Idle);
    EXPECT_EQ(Send(0x88, 13), kError | kDone | 0x0C) << "nothing to resume";
}

TEST_F(CdFixture, APlayThatEndsReportsAnEmptyResumeRange)
{
    // Sector 3000 is 0:42.00, and 750 more end exactly at the lead-out, sector 3750.
    ASSERT_EQ(Play(3000, 750), kDone | kBusy) << "the last 10 s of track 3";
    desktop.Advance(10'000);
    EXPECT_EQ(Input(15, 11), kDone);
    EXPECT_EQ(At(1) & 1, 1);
    // Start and end of the range both stand at the lead-out, so nothing is left to resume.
    EXPECT_EQ(BlockDword(3), BlockDword(7));
    EXPECT_EQ(BlockDword(3), 0x00003400u);
}

TEST_F(CdFixture, PlayRefusesRangesOffTheDisc)
{
    EXPECT_EQ(Play(-1, 75), kError | kDone | 0x0C);
    EXPECT_EQ(Play(3750, 75), kError | kDone | 0x0C) << "at the lead-out";
    // 3700 + 51 is 3751, one sector beyond the lead-out at (52 - 2) * 75 = 3750.
    EXPECT_EQ(Play(3700, 51), kError | kDone | 0x0C) << "past it";
    // Filled in by hand, since Play always writes addressing mode 0.
    bytes[13] = 1; // Red Book addressing is not what the programs send
    Put32(14, 0);
    Put32(18, 75);
    EXPECT_EQ(Send(0x84, 22), kError | kDone | 0x03);
}

TEST_F(CdFixture, TrayAndDiscChange)
{
    EXPECT_EQ(Ioctl(12, { 0 }, 1), kDone) << "eject";
    EXPECT_EQ(Input(6, 5), kDone);
    EXPECT_EQ(BlockDword(1) & 0x0801, 0x0801u);
    EXPECT_EQ(Input(10, 7), kError | kDone | 0x02) << "not ready";
    // With the tray open the answer is not ready, 0x02, even though the range itself would be
    // valid.
    EXPECT_EQ(Play(0, 75), kError | kDone | 0x02);
    EXPECT_EQ(Ioctl(12, { 5 }, 1), kDone) << "close the tray";
    EXPECT_EQ(Input(9, 2), kDone);
    EXPECT_EQ(At(1), 0xFF);
    // After the code come four pairs of input channel and volume, 9 bytes in all; index 7 is the
    // last volume.
    EXPECT_EQ(Ioctl(12, { 3, 0, 255, 1, 255, 2, 255, 3, 255 }, 9), kDone);
    EXPECT_EQ(CdDriveState(0).channels[7], 255);
}

TEST_F(CdFixture, BadDescriptionsAreNoDisc)
{
    const char* cases[] = {
        "",
        "track 1 0:02.00\n", // no lead-out
        "track 1 0:01.00\nleadout 1:00.00\n", // before 0:02.00
        "track 1 0:02.00\ntrack 3 0:30.00\nleadout 1:00.00\n", // a gap in the numbers
        "track 1 0:02.00\ntrack 2 0:02.00\nleadout 1:00.00\n", // not in order
        "track 1 0:02.75\nleadout 1:00.00\n", // frame 75
        "track 1 0:60.00\nleadout 1:00.00\n",
        "track 1 0:02.00\nleadout 0:02.00\n",
        "track 100 0:02.00\nleadout 1:00.00\n",
        "track 1 0:02.00 a.wav extra\nleadout 1:00.00\n",
        "track 1 0:02.00\nleadout 1:00.00\ntrack 2 1:10.00\n",
        "trakc 1 0:02.00\nleadout 1:00.00\n",
        "track x 0:02.00\nleadout 1:00.00\n",
        "track 1 2\nleadout 1:00.00\n",
    };
    for (const char* text : cases) {
        // The same file is rewritten for each case, so every insertion has to read the description
        // anew.
        WriteText(folder / "bad.cd", text);
        InsertCd(0, "bad.cd");
        EXPECT_FALSE(CdDriveState(0).readable) << text;
        // The status request still succeeds without a readable disc; only its no-disc bit tells,
        // while requests for the contents report not ready.
        EXPECT_EQ(Input(6, 5), kDone);
        EXPECT_EQ(BlockDword(1) & 0x0800, 0x0800u) << text;
        EXPECT_EQ(Input(10, 7), kError | kDone | 0x02) << text;
    }
    InsertCd(0, "missing.cd");
    EXPECT_FALSE(CdDriveState(0).readable);
    InsertCd(0, "");
    EXPECT_FALSE(CdDriveState(0).readable);
}

class SilentTrackTest : public CdFixture, public ::testing::WithParamInterface<SilentTrack> { };

TEST_P(SilentTrackTest, PlaysItsLengthInSilence)
{
    const SilentTrack& c = GetParam();
    // A case without bytes leaves its sound file unwritten, and the track must still play.
    if (!c.bytes.empty())
        WriteText(folder / c.wav, std::string(c.bytes));
    WriteText(folder / "silent.cd", std::string("track 1 0:02.00 ") + c.wav + "\ntrack 2 0:12.00 a.wav\nleadout 0:30.00\n");
    InsertCd(0, "silent.cd");
    ASSERT_TRUE(CdDriveState(0).readable);
    // A reference to the live list, so writes made later show up in it; the count taken next
    // separates them from earlier ones.
    const auto& writes = desktop.Sound().WaveWrites();
    const size_t before = writes.size();

    // The lead-out at 0:30 gives (30 - 2) * 75 = 2100 sectors.
    ASSERT_EQ(Play(0, 2100), kDone | kBusy) << "the whole disc";
    desktop.Advance(4000);
    EXPECT_EQ(CdDriveState(0).audio, CdAudio::Playing);
    EXPECT_EQ(Input(12, 11), kDone | kBusy);
    EXPECT_EQ(At(2), 0x01);
    EXPECT_EQ(At(5), 4) << "4 s into track 1";
    EXPECT_EQ(writes.size(), before) << "nothing heard";
    // 4 s and 6 s make 750 sectors, exactly where track 2 and its sound begin.
    desktop.Advance(6000);
    ASSERT_EQ(writes.size(), before + 1) << "track 2's sound when the play reaches it";
    EXPECT_EQ(writes.back().bytes, 10u * 8000);

    desktop.Advance(2000);
    // Sector 375 is 5 s into the disc, and 375 + 1725 is again 2100, its end. The new play
    // replaces the running one without a stop between them.
    ASSERT_EQ(Play(375, 1725), kDone | kBusy) << "back to 0:05 of track 1 while track 2 plays";
    desktop.Advance(1000);
    EXPECT_EQ(CdDriveState(0).sector, 375 + 75);
    EXPECT_EQ(writes.size(), before + 1) << "track 2's sound stopped, track 1 silent";
}

INSTANTIATE_TEST_SUITE_P(Tracks, SilentTrackTest,
    ::testing::ValuesIn(kSilentTracks),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CdFixture, NamedPipesAreNeitherADiscNorTheSoundOfATrack)
{
    // Opening a pipe for reading normally waits for a writer, and none ever comes, so a plain open
    // would hang here.
    ASSERT_EQ(mkfifo((folder / "pipe.cd").c_str(), 0600), 0);
    InsertCd(0, "pipe.cd");
    EXPECT_FALSE(CdDriveState(0).readable);
    ASSERT_EQ(mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
    WriteText(folder / "piped.cd", "track 1 0:02.00 pipe.wav\nleadout 0:20.00\n");
    InsertCd(0, "piped.cd");
    // A sound file that cannot be used silences its track but leaves the disc readable.
    EXPECT_TRUE(CdDriveState(0).readable);
    EXPECT_EQ(Play(0, 750), kDone | kBusy) << "the track plays in silence";
}

TEST_F(CdFixture, RequestsToOtherDrivesOrBadAddressesFail)
{
    // Drive 4 is not in the list of CD drives.
    EXPECT_EQ(Send(13, 13, 4), kError | kDone | 0x01);
    // Offset 60 plus 7 bytes reaches 67, beyond the 64 allocated.
    EXPECT_EQ(Ioctl(3, { 10 }, 7, 60), kError | kDone | 0x03) << "block runs past the memory";
    EXPECT_EQ(Ioctl(3, { 10 }, 3), kError | kDone | 0x0C) << "count too small for the block";
    EXPECT_EQ(Send(0x80, 13), kError | kDone | 0x03) << "unknown command";
}

TEST_F(CdFixture, LogsEveryRequestAsSent)
{
    // Empties the log, so that record 0 is the request sent next.
    ClearCdRequests();
    Input(10, 7);
    ASSERT_EQ(CdRequests().size(), 1u);
    const CdRequestRecord& record = CdRequests()[0];
    EXPECT_EQ(record.function, 0x1510);
    EXPECT_EQ(record.drive, kDriveD);
    // The record keeps the full 26-byte request apart from the 7 bytes of its control block.
    EXPECT_EQ(record.request.size(), 26u);
    EXPECT_EQ(record.Command(), 3);
    EXPECT_EQ(record.Code(), 10);
    EXPECT_EQ(record.block.size(), 7u);
    EXPECT_EQ(record.status, kDone);

    // The failure is tied to command 3 with code 10, so code 11 of the same command goes on
    // working until the failures are cleared.
    FailCdRequests(3, 10, 0x02);
    EXPECT_EQ(Input(10, 7), kError | kDone | 0x02);
    EXPECT_EQ(Input(11, 7, 1), kDone) << "other codes still answer";
    ClearCdFailures();
    EXPECT_EQ(Input(10, 7), kDone);
}

TEST_F(CdFixture, QChannelLagsBehindWhenAsked)
{
    // The play starts in track 2, but the next two readings still name track 1 and only the third
    // catches up. A caller cannot take the first reading after a play as its true place.
    SetCdQChannelLag(2);
    ASSERT_EQ(Play(750, 1500), kDone | kBusy);
    Input(12, 11);
    EXPECT_EQ(At(2), 0x01);
    Input(12, 11);
    EXPECT_EQ(At(2), 0x01);
    Input(12, 11);
    EXPECT_EQ(At(2), 0x02);
}

TEST_F(CdFixture, TracksWithSoundReachTheWaveOutputAsThePlayReachesThem)
{
    // 375 + 1125 is 1500, or 0:22.00. The play covers the last 5 s of track 1, then up to 10 s of
    // track 2, whose file lasts only 8.
    ASSERT_EQ(Play(375, 1125), kDone | kBusy) << "0:07 of track 1 to 0:22.00, in track 2";
    ASSERT_EQ(desktop.Sound().WaveWrites().size(), 1u);
    EXPECT_EQ(desktop.Sound().WaveWrites()[0].bytes, 5u * 8000) << "the last 5 s of track 1";
    EXPECT_EQ(desktop.Sound().WaveWrites()[0].doneMs, 5000u);
    // Stopping one millisecond short shows that track 2's sound starts at 5000 ms and not before.
    desktop.Advance(4999);
    EXPECT_EQ(desktop.Sound().WaveWrites().size(), 1u);
    desktop.Advance(1);
    ASSERT_EQ(desktop.Sound().WaveWrites().size(), 2u);
    EXPECT_EQ(desktop.Sound().WaveWrites()[1].ms, 5000u);
    EXPECT_EQ(desktop.Sound().WaveWrites()[1].bytes, 8u * 8000) << "track 2's whole sound, shorter than the range";

    desktop.Advance(2000);
    // Stop and resume come at the same moment, so the new write holds what was left: 8 s less the
    // 2 already played.
    Send(0x85, 13);
    Send(0x88, 13);
    ASSERT_EQ(desktop.Sound().WaveWrites().size(), 3u);
    EXPECT_EQ(desktop.Sound().WaveWrites()[2].bytes, 6u * 8000) << "resumed 2 s into track 2";
}

TEST_F(CdFixture, TheDrivesAudioIsHeardThroughTheCardsCdInput)
{
    ASSERT_EQ(Play(375, 1125), kDone | kBusy);
    ASSERT_EQ(desktop.Sound().WaveWrites().size(), 1u);
    EXPECT_TRUE(desktop.Sound().WaveWrites()[0].cdAudio);

    PCMWAVEFORMAT format { { WAVE_FORMAT_PCM, 1, 8000, 8000, 1 }, 8 };
    HWAVEOUT program;
    ASSERT_EQ(waveOutOpen(&program, WAVE_MAPPER, &format.wf, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // A tenth of a second at 8000 bytes a second. The clock does not move here, so the second
    // write can only be the program's.
    std::vector<char> bytes(800, '\x80');
    WAVEHDR header {};
    header.lpData = bytes.data();
    header.dwBufferLength = static_cast<DWORD>(bytes.size());
    ASSERT_EQ(waveOutPrepareHeader(program, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(program, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(desktop.Sound().WaveWrites().size(), 2u);
    EXPECT_FALSE(desktop.Sound().WaveWrites()[1].cdAudio) << "a program's wave output";
}

TEST(CdRom, DrivesComeFromTheSettings)
{
    // A plain desktop, because CdFixture sets the drives itself and would hide what the settings
    // say.
    TestDesktop desktop;
    // Read when the desktop first asks.
    WritePrivateProfileString("cdrom", "Drives", "2", "SYSTEM.INI");
    WritePrivateProfileString("cdrom", "FirstDrive", "F", "SYSTEM.INI");
    RealModeCallStructure regs {};
    regs.eax = 0x1500;
    ASSERT_TRUE(DpmiSimulateRealModeInterrupt(0x2F, 0, 0, &regs));
    EXPECT_EQ(regs.ebx & 0xFFFF, 2u);
    // F is 5, counting from A as 0.
    EXPECT_EQ(regs.ecx & 0xFFFF, 5u);
}

TEST(CdRom, ANewUserFindsTheDemoDiscInDriveD)
{
    TestDesktop desktop;
    RealModeCallStructure regs {};
    regs.eax = 0x1500;
    ASSERT_TRUE(DpmiSimulateRealModeInterrupt(0x2F, 0, 0, &regs));
    EXPECT_EQ(regs.ebx & 0xFFFF, 1u);
    EXPECT_EQ(regs.ecx & 0xFFFF, kDriveD);
    CdDriveView drive = CdDriveState(0);
    EXPECT_EQ(drive.disc, "tones.cd");
    EXPECT_TRUE(drive.readable);
}

// As a program's launch runs it: the CD-ROM extensions come first, the wave output when the play
// reaches a track with sound; the desktop ends while the disc plays, then the process exits.
[[noreturn]] void PlayTheCdEndTheDesktopAndExit(const std::filesystem::path& root)
{
    // Has to be set before the audio starts, which reads it when it picks a driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1); // a wave device on any machine, heard by no one
    platform::SetDriveRoot('C', root);
    {
        platform::DesktopOptions options;
        options.virtualTime = true;
        options.installScreenSavers = false;
        platform::Desktop desktop(options);
        desktop.AttachCurrentThread("SHELL");
        SetCdDiscFolder(root / "discs");
        SetCdDrives({ kDriveD });
        InsertCd(0, "test.cd");
        const DWORD block = GlobalDosAlloc(64);
        // Code 2 tells a refused play apart from a clean end, since the test accepts only 0.
        if (PlayRequest(static_cast<uint8_t*>(MAKELP(LOWORD(block), 0)), HIWORD(block), 0, 1500) != (kDone | kBusy))
            std::exit(2);
        // The play runs 20 s and track 1's sound 10, so at 7 s the desktop ends in the middle of a
        // sound.
        desktop.AdvanceTo(7000);
        desktop.Shutdown();
        desktop.DetachCurrentThread();
    }
    std::filesystem::remove_all(root);
    // std::exit does not unwind local variables, so the inner block has to destroy the desktop
    // first. It does run the destructors of static objects, the part of the exit under test.
    std::exit(0);
}

TEST(CdRomDeathTest, AProcessWhoseDesktopEndedWhileTheDiscPlayedExitsCleanly)
{
    // A process of its own, whose services start in the order a launch starts them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs this test again from the top in a child process, whose own id
    // gives it its own folder. That is why the child removes its folder before exiting and the
    // parent removes another at the end.
    const auto root = std::filesystem::temp_directory_path() / ("qor-cd-exit-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "discs");
    std::filesystem::create_directories(root / "WINDOWS");
    WriteWav(root / "discs" / "a.wav", 10);
    WriteWav(root / "discs" / "b.wav", 8);
    WriteText(root / "discs" / "test.cd", kTestDisc);
    EXPECT_EXIT(PlayTheCdEndTheDesktopAndExit(root), ::testing::ExitedWithCode(0), "");
    std::filesystem::remove_all(root);
}
