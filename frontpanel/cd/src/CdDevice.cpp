/*
 * Plays audio CDs by building device requests in a block of DOS memory and passing them to MSCDEX
 * through a simulated real-mode interrupt. The request buffer and registers are shared globals, so
 * an answer has to be read before the next request overwrites it. Refresh drives the object by
 * m_tocState: 1 looks for a disc, 2 reads the track table, 0 follows the drive and derives m_mode.
 * UpdateStatus keeps m_deviceState, on which playing, pausing and seeking depend. Positions pack
 * track, minute, second and frame into one DWORD, and ToHsg turns them into the sector numbers a
 * play request takes.
 */
#include "CdDevice.h"

#include "platform/Dos.h"
#include "platform/Input.h"
#include "platform/KernelMisc.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cstring>

namespace {

// The request buffer: the request, then transfer areas A and B.
constexpr DWORD kBufferBytes = 48;
// The longest request is 26 bytes, so area A starts right behind it. Area A takes bytes 26 to 36,
// just enough for the 11-byte answers, and area B takes 37 to 47, the end of the 48-byte buffer.
constexpr WORD kAreaAOffset = 26;
constexpr WORD kAreaBOffset = 37;

// Device requests.
constexpr BYTE kIoctlInput = 3;
constexpr BYTE kIoctlOutput = 12;
constexpr BYTE kDeviceOpen = 13;
constexpr BYTE kDeviceClose = 14;
constexpr BYTE kPlayAudio = 0x84;
constexpr BYTE kStopAudio = 0x85;
constexpr BYTE kResumeAudio = 0x88;
constexpr BYTE kHeaderLength = 13;
constexpr BYTE kIoctlLength = 26;
constexpr BYTE kPlayLength = 22;
constexpr WORD kStatusError = 0x8000;
constexpr WORD kStatusBusy = 0x0200;

// IOCTL control codes and their transfer counts.
constexpr BYTE kDeviceStatus = 6;
constexpr WORD kDeviceStatusCount = 5;
constexpr BYTE kMediaChanged = 9;
constexpr WORD kMediaChangedCount = 2;
constexpr BYTE kDiscInfo = 10;
constexpr BYTE kTrackInfo = 11;
constexpr WORD kInfoCount = 7;
constexpr BYTE kQChannel = 12;
constexpr BYTE kAudioStatus = 15;
constexpr WORD kLongCount = 11;
constexpr BYTE kEject = 0;
constexpr BYTE kChannelControl = 3;
constexpr WORD kChannelControlCount = 9;
constexpr BYTE kCloseTray = 5;
constexpr WORD kShortCount = 1;

constexpr DWORD kDoorOpen = 0x0001;
constexpr DWORD kNoDisc = 0x0800;

constexpr WORD kMscdexDriveCount = 0x1500;
constexpr WORD kMscdexDriveLetters = 0x150D;
constexpr WORD kMscdexRequest = 0x1510;
constexpr BYTE kMultiplex = 0x2F;
constexpr WORD kInterruptsEnabled = 0x0202;

// The count is compared with >, so WaitForTrack gives up on the 1002nd mismatch.
constexpr int kWaitMismatches = 1001;
constexpr int kWaitRetries = 52;

// One set for the program: the request buffer and the registers of the real-mode call.
uint8_t* g_buffer = nullptr;
WORD g_selector = 0;
// Real-mode segment in the high word and offset in the low word, which CallMscdex splits into ES
// and BX.
DWORD g_realAddress = 0;
WORD g_driveNumber = 0;
RealModeCallStructure g_regs {};

// Assembled byte by byte because the fields sit at unaligned places, such as area A + 3.
DWORD Get32(const uint8_t* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

void Put32(uint8_t* p, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void Put16(uint8_t* p, WORD value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// Valid until the next request; callers check g_buffer first, as this reads it unconditionally.
WORD Status() { return static_cast<WORD>(g_buffer[3] | g_buffer[4] << 8); }

// Header of a request: length, command and a cleared status.
void Header(BYTE length, BYTE command)
{
    g_buffer[0] = length;
    g_buffer[2] = command;
    // Cleared so that an error bit left by the previous request is not taken for this one's.
    Put16(g_buffer + 3, 0);
}

// Index 0 is the lowest byte. In a packed position 3 is the track, 2 the minute, 1 the second and
// 0 the frame.
int Byte(DWORD value, int index) { return static_cast<int>((value >> (8 * index)) & 0xFF); }

// The real-mode interrupt with the buffer at ES:BX.
void CallMscdex(WORD function, WORD cx)
{
    g_regs.eax = function;
    g_regs.ebx = LOWORD(g_realAddress);
    g_regs.es = HIWORD(g_realAddress);
    g_regs.ecx = cx;
    g_regs.flags = kInterruptsEnabled;
    // A zero SS:SP makes the DPMI host supply the real-mode stack.
    g_regs.ss = 0;
    g_regs.sp = 0;
    (void)DpmiSimulateRealModeInterrupt(kMultiplex, 0, 0, &g_regs);
}

} // namespace

// Converts minute, second and frame to a sector number at 75 frames a second, less the two-second
// lead of 150 frames. 00:02:00 becomes 0 and 01:00:10 becomes 4500 + 10 - 150 = 4360; anything
// before 00:02:00 comes out negative.
int32_t RedBookToHsg(DWORD redBook)
{
    return static_cast<int32_t>(
        Byte(redBook, 2) * int32_t(4500) + Byte(redBook, 1) * int32_t(75) + Byte(redBook, 0) - int32_t(150));
}

CdDevice::CdDevice()
{
    // The globals start afresh with each object, so two CdDevice objects must not be alive at
    // once: the second would drop the first one's buffer.
    g_buffer = nullptr;
    g_selector = 0;
    g_realAddress = 0;
    g_driveNumber = 0;
    g_regs = RealModeCallStructure {};

    char value[201] = "";
    GetPrivateProfileString("mci", "cdaudio", "", value, 200, "system.ini");
    size_t length = std::strlen(value);
    // The setting's last character picks the drive when it is a digit: a value ending in 1 selects
    // index 1. Open leaves index 0 on the first drive MSCDEX reports.
    if (length > 0 && value[length - 1] >= '0' && value[length - 1] <= '9')
        m_driveIndex = static_cast<uint16_t>(value[length - 1] - '0');

    Open();
    // The first Refresh looks for a disc and, on finding one, moves m_tocState to 2; the second
    // then reads the table. If no disc is ready the state stays 1 and a later Refresh tries again.
    m_tocState = 1;
    if (Refresh() != 0 && m_tocState == 2)
        Refresh();
    if (m_tocState == 0)
        StopAndReset();
}

CdDevice::~CdDevice()
{
    // Close does its own freeing, so the code below is for an unusable device, where a block may
    // have been allocated although no drive was found.
    if (!m_unusable) {
        Close();
        return;
    }
    if (g_selector != 0)
        (void)GlobalDosFree(g_selector);
    g_buffer = nullptr;
    g_selector = 0;
    g_realAddress = 0;
}

// Windows always runs in protected mode here, so the request goes down through DPMI.
void CdDevice::Open()
{
    // BX goes in as 0, so it still reads as no drives when nothing answers the interrupt.
    DosRegisters regs { .ax = kMscdexDriveCount, .bx = 0 };
    DosInterrupt(kMultiplex, regs);
    WORD driveCount = regs.bx;
    if (driveCount == 0)
        m_unusable = 1;
    else
        g_driveNumber = regs.cx;
    m_deviceState = 1;

    // The driver runs in real mode and needs memory it can address there. GlobalDosAlloc returns a
    // protected-mode selector in the low word and a real-mode segment in the high word, hence two
    // addresses for each transfer area.
    DWORD block = (GetWinFlags() & WF_PMODE) ? GlobalDosAlloc(kBufferBytes) : 0;
    if (block == 0) {
        m_unusable = 1;
    } else {
        g_selector = LOWORD(block);
        g_buffer = static_cast<uint8_t*>(MAKELP(g_selector, 0));
        g_realAddress = MAKELONG(0, HIWORD(block));
        m_areaA = g_buffer + kAreaAOffset;
        m_areaAReal = g_realAddress + kAreaAOffset;
        m_areaB = g_buffer + kAreaBOffset;
        m_areaBReal = g_realAddress + kAreaBOffset;
    }
    if (m_driveIndex != 0 && m_driveIndex < driveCount && g_buffer)
        ReadDriveLetters(driveCount);
    (void)SimpleRequest(kDeviceOpen);
    // The disc is described and the channels set only when the status shows one present. Answers
    // start at byte 1 of an area, because byte 0 holds the control code.
    if (!m_unusable && IoctlInput(kDeviceStatus, kDeviceStatusCount) == 0 && !(Get32(m_areaA + 1) & kNoDisc)) {
        ReadDiscInfo();
        SetAudioChannels();
    }
}

void CdDevice::ReadDriveLetters(WORD driveCount)
{
    CallMscdex(kMscdexDriveLetters, 0);
    // The answer is one byte per drive at the start of the request buffer, so index 1 takes
    // g_buffer[1]. On a carry the first drive's number stays in force.
    if (!(g_regs.flags & kCarryFlag) && m_driveIndex < driveCount)
        g_driveNumber = g_buffer[m_driveIndex];
}

void CdDevice::Close()
{
    m_deviceState = 0;
    (void)SimpleRequest(kDeviceClose);
    if (g_selector != 0)
        (void)GlobalDosFree(g_selector);
    // Cleared pointers turn later requests into plain failures, as the request methods test
    // g_buffer before using it.
    g_buffer = nullptr;
    g_selector = 0;
    g_realAddress = 0;
    m_areaA = m_areaB = nullptr;
}

void CdDevice::SendRequest()
{
    // Nothing is returned here; callers learn the outcome from Status().
    if (m_unusable || !g_buffer)
        return;
    CallMscdex(kMscdexRequest, g_driveNumber);
}

int CdDevice::SimpleRequest(BYTE command)
{
    if (!g_buffer)
        return 1;
    Header(kHeaderLength, command);
    SendRequest();
    return (Status() & kStatusError) ? 1 : 0;
}

// Sends the request for the area whose real-mode address is in m_transfer, so IoctlInput and
// IoctlOutput set that and the control code first. The count includes the code byte. Returns 1 on
// failure and 0 on success.
int CdDevice::Ioctl(WORD count, BYTE command)
{
    if (!g_buffer)
        return 1;
    Header(kIoctlLength, command);
    g_buffer[13] = 0;
    Put32(g_buffer + 14, m_transfer);
    Put16(g_buffer + 18, count);
    Put16(g_buffer + 20, 0);
    Put32(g_buffer + 22, 0);
    SendRequest();
    return (Status() & kStatusError) ? 1 : 0;
}

int CdDevice::IoctlInput(BYTE code, WORD count, bool areaB)
{
    if (!g_buffer)
        return 1;
    // Disc info goes to area B so that the track range and the disc's end survive the status and
    // position requests that keep overwriting area A.
    m_transfer = areaB ? m_areaBReal : m_areaAReal;
    (areaB ? m_areaB : m_areaA)[0] = code;
    return Ioctl(count, kIoctlInput);
}

int CdDevice::IoctlOutput(BYTE code, WORD count)
{
    if (!g_buffer)
        return 1;
    m_transfer = m_areaAReal;
    m_areaA[0] = code;
    return Ioctl(count, kIoctlOutput);
}

// Sets m_deviceState from the drive: 1 door open or disc changed, 2 no disc, 3 disc present, 4
// stopped with a known disc, 5 paused, 6 playing. The order matters, since the audio status is
// asked for only once an open door, a missing disc and a changed disc are ruled out.
int CdDevice::UpdateStatus()
{
    (void)IoctlInput(kDeviceStatus, kDeviceStatusCount);
    DWORD status = m_areaA ? Get32(m_areaA + 1) : 0;
    if (status & kDoorOpen) {
        m_deviceState = 1;
        return 1;
    }
    if (status & kNoDisc) {
        m_deviceState = 2;
        return 0;
    }
    (void)IoctlInput(kMediaChanged, kMediaChangedCount);
    if (m_areaA && m_areaA[1] == 0xFF) {
        int result = ReadDiscInfo();
        // ReadDiscInfo may have raised the state to 4. Putting it back to 1 makes Refresh start
        // over with the new disc instead of keeping the old table.
        m_deviceState = 1;
        return result;
    }
    int result = IoctlInput(kAudioStatus, kLongCount);
    // The busy bit belongs to the audio status request just sent, so no other request may come
    // between them.
    if (g_buffer && (Status() & kStatusBusy)) {
        m_deviceState = 6;
        return result;
    }
    if (IsPaused()) {
        m_deviceState = 5;
    } else {
        // Coming from playing or paused the disc is already known, so the state falls to 4; coming
        // from no disc or an open door it rises only to 3.
        if (m_deviceState == 5 || m_deviceState == 6)
            m_deviceState = 4;
        if (m_deviceState < 3)
            m_deviceState = 3;
    }
    return result;
}

// Drives report a play that ran to its end as a pause with an empty resume range; after that a
// pause is believed only when it resumes somewhere other than where the last play started.
int CdDevice::IsPaused()
{
    // Reads the audio status answer still lying in area A: bit 0 of byte 1 is the pause flag, and
    // the resume range starts at byte 3 and ends at byte 7.
    if (!m_areaA || !(m_areaA[1] & 1))
        return 0;
    DWORD resumeStart = Get32(m_areaA + 3);
    DWORD resumeEnd = Get32(m_areaA + 7);
    if (resumeStart == resumeEnd) {
        m_endSeen = 1;
        return 0;
    }
    // Both sides are sector numbers: after a play from sector 0, a resume start of 00:02:00 also
    // converts to 0 and does not count as a pause.
    if (m_endSeen)
        return RedBookToHsg(resumeStart) == m_lastPlayStart ? 0 : 1;
    return 1;
}

int CdDevice::ReadDiscInfo()
{
    if (m_unusable)
        return 1;
    // Leaves the first track in byte 1 of area B, the last in byte 2 and the end of the disc from
    // byte 3, for ReadTrackStart, FirstTrack and the track counts.
    int result = IoctlInput(kDiscInfo, kInfoCount, true);
    m_lastResult = static_cast<uint16_t>(result);
    if (result == 0 && m_deviceState == 1)
        m_deviceState = 4;
    return result;
}

int CdDevice::ReadTrackStart(int track)
{
    // State 1 means the info in area B may belong to another disc. If reading it fails, audio is
    // stopped and it is tried once more before giving up with 2.
    if (m_deviceState == 1 && ReadDiscInfo() != 0) {
        StopAudio();
        if (ReadDiscInfo() != 0)
            return 2;
    }
    if (!m_areaB)
        return 1;
    // Tracks are counted from 1 here, whatever number the disc starts with: if the first is 3,
    // track 1 is disc track 3.
    const int disc = track + FirstTrack() - 1;
    const int highest = m_areaB[2];
    // One past the last track stands for the end of the disc, so on a 12-track disc track 13 gives
    // the end of track 12.
    if (disc == highest + 1) {
        m_trackStart = Get32(m_areaB + 3);
        return 0;
    }
    if (track < 1 || disc > highest)
        return 1;
    m_areaA[1] = static_cast<uint8_t>(disc);
    int result = IoctlInput(kTrackInfo, kInfoCount);
    m_trackStart = Get32(m_areaA + 2);
    return result;
}

int CdDevice::FirstTrack() const
{
    return m_areaB && m_areaB[1] > 1 ? m_areaB[1] : 1;
}

// With a track number the time counts from that track's start; with track 0 it is an absolute disc
// time. A track starting at 04:02:00 is sector 18000, so ten seconds into it is 18750. Returns
// nonzero on failure, otherwise leaves the result in m_converted, which the next call overwrites.
int CdDevice::ToHsg(DWORD position)
{
    int track = Byte(position, 3);
    int32_t time = Byte(position, 2) * int32_t(4500) + Byte(position, 1) * int32_t(75) + Byte(position, 0);
    if (track != 0) {
        if (int result = ReadTrackStart(track))
            return result;
        m_converted = RedBookToHsg(m_trackStart) + time;
        return 0;
    }
    m_converted = RedBookToHsg(position & 0x00FFFFFF);
    return m_converted <= 0 ? 1 : 0;
}

int CdDevice::PlayAudio(int32_t start, int32_t count)
{
    if (g_buffer) {
        Header(kPlayLength, kPlayAudio);
        g_buffer[13] = 0; // HSG addressing
        Put32(g_buffer + 14, static_cast<DWORD>(start));
        Put32(g_buffer + 18, static_cast<DWORD>(count));
        SendRequest();
    }
    m_deviceState = 6;
    // Kept as a sector number for IsPaused, which compares the resume point with it.
    m_lastPlayStart = start;
    return !g_buffer || (Status() & kStatusError) ? 1 : 0;
}

int CdDevice::StopAudio()
{
    int result = SimpleRequest(kStopAudio);
    // Steps 6 to 5 and 5 to 4, matching a drive that pauses on the first stop and ends play on the
    // second; 4 and below stay.
    if (m_deviceState > 4)
        --m_deviceState;
    return result;
}

int CdDevice::ResumeAudio()
{
    int result = SimpleRequest(kResumeAudio);
    m_deviceState = 6;
    return result;
}

int CdDevice::PlayRange(DWORD start, DWORD end)
{
    if (int result = ToHsg(start))
        return result;
    // Saved because converting the end overwrites m_converted.
    int32_t first = m_converted;
    if (int result = ToHsg(end))
        return result;
    return PlayAudio(first, m_converted - first);
}

int CdDevice::PlayFrom(DWORD position, bool refresh)
{
    if (refresh)
        UpdateStatus();
    // While playing, the drive is sent to the new position at once, to play up to the start of
    // m_endTrack. Otherwise the position is just converted and marked as pending for GetPosition.
    if (m_deviceState == 6) {
        if (int result = ToHsg(position))
            return result;
        int32_t start = m_converted;
        if (int result = ToHsg(MakeCdPosition(m_endTrack, 0, 0, 0)))
            return result;
        int32_t end = m_converted;
        if (PlayAudio(start, end - start) == 0)
            return 0;
        // A refused play is tried once more after stopping the audio.
        StopAudio();
        return PlayAudio(start, end - start);
    }
    int result = ToHsg(position);
    if (result == 0)
        m_pendingStart = 1;
    return result;
}

// Returns 1 on success, the reverse of PlayFrom. On failure m_tocState goes to 1, so the next
// Refresh looks at the disc again.
int CdDevice::CueTrack(int track)
{
    if (PlayFrom(MakeCdPosition(track, 0, 0, 0), true) == 0)
        return 1;
    m_tocState = 1;
    return 0;
}

int CdDevice::GetPosition(DWORD& position)
{
    position = m_pendingStart ? static_cast<DWORD>(m_converted) : 0;
    UpdateStatus();
    if (m_deviceState == 6 && IoctlInput(kQChannel, kLongCount) == 0) {
        int bcd = m_areaA[2];
        // The track number is BCD: 0x12 gives 1 * 10 + 2 = 12. Subtracting FirstTrack() and adding
        // 1 turns it into the count from 1 used elsewhere, and values below 0 are raised to 0.
        int track = (bcd >> 4) * 10 + (bcd & 0x0F) - FirstTrack() + 1;
        position = MakeCdPosition(std::max(track, 0), m_areaA[4], m_areaA[5], m_areaA[6]);
    }
    return m_lastResult;
}

void CdDevice::GetTrackTime(WORD& track, WORD& minute, WORD& second)
{
    track = minute = second = 0;
    if (m_unusable)
        return;
    DWORD position = 0;
    GetPosition(position);
    track = static_cast<WORD>(Byte(position, 3));
    minute = static_cast<WORD>(Byte(position, 2));
    second = static_cast<WORD>(Byte(position, 1));
}

// A drive may go on reporting the old track for a while after a play request.
int CdDevice::WaitForTrack(int track)
{
    int mismatches = 0;
    for (;;) {
        // Returns 0 when the wanted track shows at once, 1 when it shows later or play is paused
        // or stopped, 2 after too many mismatches and 3 when no disc is ready.
        UpdateStatus();
        if (m_deviceState < 4)
            return 3;
        if (m_deviceState != 6)
            return 1;
        WORD playing = 0;
        WORD minute = 0;
        WORD second = 0;
        GetTrackTime(playing, minute, second);
        if (playing == track)
            break;
        if (++mismatches > kWaitMismatches)
            return 2;
    }
    return mismatches ? 1 : 0;
}

int CdDevice::PlayTrack(int track, bool toEnd)
{
    if (track < 1)
        return 1;
    // Play ends where the next track starts. With toEnd on a 12-track disc this is 13, which
    // ReadTrackStart answers with the end of the disc.
    m_endTrack = static_cast<uint16_t>(toEnd ? TrackCount() + 1 : track + 1);
    PlayRange(MakeCdPosition(track, 0, 0, 0), MakeCdPosition(m_endTrack, 0, 0, 0));
    if (WaitForTrack(track) != 0) {
        for (int retry = 0; retry < kWaitRetries; ++retry)
            if (WaitForTrack(track) == 3)
                break;
    }
    return 1;
}

// Does one step of the state machine per call. Callers that need a fresh m_mode or track count go
// through here, so even a plain query can send requests or read the whole table.
int CdDevice::Refresh()
{
    switch (m_tocState) {
    case 1: CheckDisc(); break;
    case 2: {
        // Reading the table asks the drive once per track, so the wait cursor is shown meanwhile.
        HCURSOR previous = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
        ReadToc();
        SetCursor(previous);
        break;
    }
    case 0:
        UpdateStatus();
        // An open door or a changed disc makes the table stale, so the search for a disc begins
        // again.
        if (m_deviceState < 2) {
            m_tocState = 1;
            m_mode = kNotReady;
            return 0;
        }
        switch (m_deviceState) {
        case 6: m_mode = kPlaying; break;
        case 5: m_mode = kPaused; break;
        case 2:
        case 3:
        case 4: m_mode = kStopped; break;
        default: m_mode = kNotReady; break;
        }
        break;
    default: break;
    }
    return 1;
}

int CdDevice::CheckDisc()
{
    if (m_unusable)
        return 0;
    // Taken before CueTrack, which can change m_tocState itself.
    uint8_t onEntry = m_tocState;
    UpdateStatus();
    if (m_deviceState < 4) {
        // A state of 3 says merely that a disc is present; it must also deliver its info before
        // its tracks can be counted.
        if (m_deviceState < 3 || ReadDiscInfo() != 0) {
            m_tocState = 1;
            m_mode = kNotReady;
            m_trackCount = 0;
            m_tracks[0].endMinute = m_tracks[0].endSecond = m_tracks[0].endFrame = 0;
            return 0;
        }
        m_trackCount = static_cast<uint16_t>((m_areaB[2] - m_areaB[1] + 1) & 0xFF);
        CueTrack(1);
    }
    if (onEntry == 1) {
        m_tocState = 2;
        m_mode = kStopped;
    }
    return 1;
}

int CdDevice::ReadToc()
{
    if (m_unusable)
        return 0;
    // A drive reporting more tracks than the table holds is not believed.
    int count = ReadDiscInfo() == 0 ? (m_areaB[2] - m_areaB[1] + 1) & 0xFF : kTableEntries;
    // A failed read was given this same value above, so it takes the same way out: back to looking
    // for a disc.
    if (count >= kTableEntries) {
        m_tocState = 1;
        return 0;
    }
    m_trackCount = static_cast<uint16_t>(count);
    m_tracks[0].track = 0;
    m_tracks[0].startMinute = m_tracks[0].startSecond = m_tracks[0].startFrame = 0;
    auto setStart = [this](CdTrackEntry& entry) {
        entry.startMinute = static_cast<int16_t>(Byte(m_trackStart, 2));
        entry.startSecond = static_cast<int16_t>(Byte(m_trackStart, 1));
        entry.startFrame = static_cast<int16_t>(Byte(m_trackStart, 0));
    };
    auto setEnd = [this](CdTrackEntry& entry) {
        entry.endMinute = static_cast<int16_t>(Byte(m_trackStart, 2));
        entry.endSecond = static_cast<int16_t>(Byte(m_trackStart, 1));
        entry.endFrame = static_cast<int16_t>(Byte(m_trackStart, 0));
    };
    for (int i = 1; i <= count; ++i) {
        m_tracks[i].track = static_cast<int16_t>(i);
        if (ReadTrackStart(i) != 0) {
            m_tocState = 1;
            return 0;
        }
        setStart(m_tracks[i]);
        // A track ends where the next one starts. For i = 1 this writes entry 0, which is
        // overwritten after the loop.
        setEnd(m_tracks[i - 1]);
    }
    ReadTrackStart(count + 1);
    setEnd(m_tracks[count]);
    // m_trackStart still holds the end of the disc. Entry 0 starts at zero, so it describes the
    // whole disc.
    setEnd(m_tracks[0]);
    for (int i = 0; i <= count; ++i) {
        CdTrackEntry& e = m_tracks[i];
        // Subtracts with borrows, frames first. From 3:50:60 to 8:10:20, frames give -40 + 75 =
        // 35, seconds 10 - 50 - 1 + 60 = 19 and minutes 8 - 3 - 1 = 4: a length of 4:19:35, or 259
        // seconds.
        int frames = e.endFrame - e.startFrame;
        int borrow = frames < 0 ? 1 : 0;
        frames += 75 * borrow;
        int seconds = e.endSecond - e.startSecond - borrow;
        borrow = seconds < 0 ? 1 : 0;
        seconds += 60 * borrow;
        int minutes = e.endMinute - e.startMinute - borrow;
        e.lengthFrames = static_cast<int16_t>(frames);
        e.lengthSeconds = static_cast<int16_t>(seconds);
        e.lengthMinutes = static_cast<int16_t>(minutes);
        e.lengthInSeconds = static_cast<int16_t>(minutes * 60 + seconds);
    }
    m_tocState = 0;
    return 1;
}

int CdDevice::GetMode()
{
    Refresh();
    // From state 2 up the door is not open, so a closed drive without a usable disc is told apart
    // from an open one.
    if (m_mode == kNotReady && m_deviceState >= 2)
        return kClosedNotReady;
    return m_mode;
}

int CdDevice::TrackCount()
{
    if (m_unusable)
        return 0;
    Refresh();
    return m_trackCount;
}

int CdDevice::StopAndReset()
{
    if (m_mode == kNotReady)
        return 0;
    StopAudio(); // pauses
    StopAudio(); // stops
    return 1;
}

int CdDevice::PauseToggle()
{
    if (m_mode == kStopped)
        return 1;
    int result = 0;
    if (m_mode == kPlaying)
        result = m_deviceState == 6 ? StopAudio() : 0;
    else
        result = ResumeAudio();
    // A refused stop or resume casts doubt on the disc, so the next Refresh checks it again.
    if (result) {
        m_tocState = 1;
        return 0;
    }
    m_tocState = 0;
    return 1;
}

void CdDevice::Pause()
{
    if (m_mode == kNotReady)
        return;
    // Asked before the toggle, which changes the state. If the paused drive does not start playing
    // afterwards, it is stopped altogether.
    bool finished = m_endSeen && GetMode() == kPaused;
    PauseToggle();
    if (finished && GetMode() != kPlaying)
        StopAndReset();
}

void CdDevice::SeekForward(int seconds)
{
    DWORD position = 0;
    GetPosition(position);
    int track = Byte(position, 3);
    int minute = Byte(position, 2);
    int second = Byte(position, 1) + seconds;
    // Carries one minute at most, so the step should not exceed 60 seconds: 1:55 plus 10 gives 65
    // and becomes 2:05.
    if (second >= 60) {
        second -= 60;
        ++minute;
    }
    // The number comes from the drive, so it is checked before it indexes the table.
    if (track >= kTableEntries)
        return;
    const CdTrackEntry& entry = m_tracks[track];
    if (minute > entry.lengthMinutes || (minute == entry.lengthMinutes && second > entry.lengthSeconds))
        return;
    // Play must stop at a later track's start, or there would be nothing to play from here.
    if (m_endTrack <= track)
        return;
    // The last second of the disc's last track is not sought into (a 16-bit unsigned compare, so a
    // length of 0 seconds never stops it).
    if (track == m_trackCount && minute == entry.lengthMinutes
        && static_cast<uint16_t>(second) >= static_cast<uint16_t>(entry.lengthSeconds - 1))
        return;
    PlayFrom(MakeCdPosition(track, minute, second, Byte(position, 0)), true);
}

void CdDevice::SeekBackward(int seconds)
{
    DWORD position = 0;
    GetPosition(position);
    int track = Byte(position, 3);
    int minute = Byte(position, 2);
    int second = Byte(position, 1) - seconds;
    // 2:05 less 10 seconds becomes 1:55, while 0:05 less 10 stops at 0:00: seeking back does not
    // enter the previous track.
    if (second < 0) {
        if (minute > 0) {
            --minute;
            second += 60;
        } else {
            second = 0;
        }
    }
    if (m_endTrack >= track)
        PlayFrom(MakeCdPosition(track, minute, second, Byte(position, 0)), true);
}

// The area is read only after a successful request, so a missing buffer ends the test early.
bool CdDevice::DoorOpen() { return IoctlInput(kDeviceStatus, kDeviceStatusCount) == 0 && (Get32(m_areaA + 1) & kDoorOpen); }

void CdDevice::EjectToggle()
{
    if (DoorOpen()) {
        CloseTray();
        return;
    }
    StopAndReset();
    Eject();
}

int CdDevice::CloseTray()
{
    int result = IoctlOutput(kCloseTray, kShortCount);
    if (result == 0)
        m_deviceState = 4;
    return result;
}

int CdDevice::Eject()
{
    // Set whatever the drive answers, so that the disc info is read again before the next track
    // lookup.
    m_deviceState = 1;
    return IoctlOutput(kEject, kShortCount);
}

void CdDevice::SetAudioChannels()
{
    // Each output channel from the input of the same number at full volume.
    static constexpr uint8_t kChannels[8] = { 0, 255, 1, 255, 2, 255, 3, 255 };
    // Byte 0 is left for the control code that IoctlOutput writes; with these 8 bytes that makes
    // the count of 9.
    std::memcpy(m_areaA + 1, kChannels, sizeof kChannels);
    m_lastResult = static_cast<uint16_t>(IoctlOutput(kChannelControl, kChannelControlCount));
}

// Sums packed minute, second and frame values from the table, so ReadToc must have filled it.
// Discs with three or more tracks use the start times, shorter ones the lengths: 4:10:05 adds 4 *
// 65536 + 10 * 256 + 5 = 264709. An empty table gives 0 and an unusable device all ones.
DWORD CdDevice::GetDiscId() const
{
    if (m_unusable)
        return 0xFFFFFFFFu;
    DWORD sum = 0;
    for (int i = 1; i <= m_trackCount; ++i) {
        const CdTrackEntry& e = m_tracks[i];
        if (m_trackCount >= 3)
            sum += DWORD(e.startMinute) * 65536 + DWORD(e.startSecond) * 256 + DWORD(e.startFrame);
        else
            sum += DWORD(e.lengthMinutes) * 65536 + DWORD(e.lengthSeconds) * 256 + DWORD(e.lengthFrames);
    }
    return sum;
}

int CdDevice::GetTrackSeconds(int track) const
{
    if (track < 0 || track >= kTableEntries)
        return 0;
    // Track 0 gives the whole disc; leftover frames are dropped, so 4:19:35 is 259.
    return m_tracks[track].lengthMinutes * 60 + m_tracks[track].lengthSeconds;
}
