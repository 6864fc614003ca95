/*
 * Answers device requests for one simulated drive by working out the audio position from a play's
 * start sector, its start time and the desktop clock. Request() first settles a play that has run
 * out, then picks a handler by the command byte, and checks an IOCTL block's size before a handler
 * indexes it. The branches that read the disc test Ready() first, since an open tray or an
 * unreadable description leaves nothing to answer from. The sound object keeps a pointer to the
 * loaded disc, so LoadDisc() makes it forget the old one before replacing it.
 */
#include "cdrom/CdDrive.h"

#include "cdrom/RequestBytes.h"
#include "kernel/Desktop.h"
#include "platform/Profile.h"
#include "platform/WholeFile.h"

#include <algorithm>

namespace platform::cdrom {

namespace {

    // IOCTL control codes with their blocks' sizes.
    constexpr BYTE kDeviceStatus = 6;
    constexpr BYTE kMediaChanged = 9;
    constexpr BYTE kDiscInfo = 10;
    constexpr BYTE kTrackInfo = 11;
    constexpr BYTE kQChannel = 12;
    constexpr BYTE kAudioStatus = 15;
    constexpr BYTE kEject = 0;
    constexpr BYTE kChannelControl = 3;
    constexpr BYTE kCloseTray = 5;

    // Device status: door unlocked, cooked and raw reading, audio, Red Book addressing.
    constexpr uint32_t kStatusAlways = 0x0002 | 0x0004 | 0x0010 | 0x0200;
    constexpr uint32_t kStatusDoorOpen = 0x0001;
    constexpr uint32_t kStatusNoDisc = 0x0800;

    constexpr size_t kMaxDescriptionBytes = 64 * 1024;
    constexpr uint8_t kAudioControl = 0x01; // Q-channel control and ADR: two-channel audio, position

    uint64_t NowMs() { return Desktop::Running().Clock().NowMs(); }

    // Done is set beside the error bit, as a failed request is finished too: kNotReady gives
    // 0x8102.
    WORD Failure(BYTE code) { return static_cast<WORD>(CdDrive::kError | CdDrive::kDone | code); }

    // Holds two digits, enough for track numbers up to 99: 42 becomes 0x42.
    uint8_t Bcd(int value) { return static_cast<uint8_t>((value / 10) << 4 | value % 10); }

    // Sizes include the control code's own byte, so device status takes 1 + 4 = 5. Zero marks a
    // code not supported in that direction, which lets Request() tell an unknown code from a short
    // block.
    size_t BlockBytes(BYTE command, BYTE code)
    {
        if (command == kIoctlInput) {
            switch (code) {
            case kDeviceStatus: return 5;
            case kMediaChanged: return 2;
            case kDiscInfo:
            case kTrackInfo: return 7;
            case kQChannel:
            case kAudioStatus: return 11;
            default: return 0;
            }
        }
        switch (code) {
        case kEject:
        case kCloseTray: return 1;
        case kChannelControl: return 9;
        default: return 0;
        }
    }

} // namespace

CdDrive::CdDrive(std::filesystem::path folder, std::string settingKey, std::string defaultDisc)
    : m_folder(std::move(folder))
    , m_settingKey(std::move(settingKey))
    , m_defaultDisc(std::move(defaultDisc))
{
    LoadDisc();
}

CdDrive::~CdDrive() = default;

// The request must hold at least its first three bytes, as the command is read before any length
// is checked.
WORD CdDrive::Request(std::span<uint8_t> request, std::span<uint8_t> block)
{
    // Nothing ends a play by itself, so this comes before the dispatch; otherwise a play past its
    // end would still be reported as busy.
    Advance();
    BYTE command = request[2];
    WORD status = kDone;
    switch (command) {
    case kIoctlInput:
    case kIoctlOutput:
        // The empty test comes first because the control code is the block's first byte.
        if (block.empty() || BlockBytes(command, block[0]) == 0)
            status = Failure(kUnknownCommand);
        else if (block.size() < BlockBytes(command, block[0]))
            status = Failure(kGeneralFailure);
        else
            status = command == kIoctlInput ? IoctlInput(block) : IoctlOutput(block);
        break;
    case kDeviceOpen: ++m_opens; break;
    case kDeviceClose: ++m_closes; break;
    case kPlayAudio:
        // The length test guards the reads at 13, 14 and 18 that follow it.
        if (request.size() < kPlayBytes || request[13] != 0) // HSG addressing only
            status = Failure(kUnknownCommand);
        else
            status = Play(static_cast<int32_t>(Get32(request, 14)), static_cast<int32_t>(Get32(request, 18)));
        break;
    case kStopAudio: Stop(); break;
    case kResumeAudio: status = Resume(); break;
    default: status = Failure(kUnknownCommand); break;
    }
    // Added to failures as well: a refused request during a play still reports the drive busy.
    if (m_audio == Audio::Playing)
        status |= kBusy;
    return status;
}

WORD CdDrive::IoctlInput(std::span<uint8_t> block)
{
    switch (block[0]) {
    case kDeviceStatus:
        // An open tray sets both the door and the no-disc bits, because Ready() needs the tray
        // closed.
        Put32(block, 1, kStatusAlways | (m_trayOpen ? kStatusDoorOpen : 0) | (Ready() ? 0 : kStatusNoDisc));
        return kDone;
    case kMediaChanged:
        // Reading the flag clears it, so one disc change is reported once. The disc loaded at
        // construction does not count as a change.
        block[1] = m_changed ? 0xFF : 0x01;
        m_changed = false;
        return kDone;
    case kDiscInfo:
        if (!Ready())
            return Failure(kNotReady);
        block[1] = static_cast<uint8_t>(m_disc->Lowest());
        block[2] = static_cast<uint8_t>(m_disc->Highest());
        Put32(block, 3, SectorToRedBook(m_disc->leadOutSector));
        return kDone;
    case kTrackInfo: {
        if (!Ready())
            return Failure(kNotReady);
        int number = block[1];
        if (number < m_disc->Lowest() || number > m_disc->Highest())
            return Failure(kGeneralFailure);
        // The parser accepts only consecutive numbers, so subtraction finds the entry: on a disc
        // that starts at track 3, track 5 is index 2.
        const DiscTrack& track = m_disc->tracks[static_cast<size_t>(number - m_disc->Lowest())];
        Put32(block, 2, SectorToRedBook(track.startSector));
        block[6] = 0; // audio track, copying not permitted
        return kDone;
    }
    case kQChannel:
        if (!Ready())
            return Failure(kNotReady);
        QChannel(block);
        return kDone;
    case kAudioStatus:
        if (!Ready())
            return Failure(kNotReady);
        AudioStatus(block);
        return kDone;
    default: return Failure(kUnknownCommand);
    }
}

WORD CdDrive::IoctlOutput(std::span<uint8_t> block)
{
    switch (block[0]) {
    case kEject:
        OpenTray();
        return kDone;
    case kCloseTray:
        // Closing a closed tray must do nothing here, or it would reload the disc, silence a
        // running play and report a media change.
        if (m_trayOpen)
            CloseTray();
        return kDone;
    // BlockBytes() has assured all nine bytes. The eight settings are kept for View() and do not
    // alter the sound.
    case kChannelControl: std::copy(block.begin() + 1, block.begin() + 9, m_channels.begin()); return kDone;
    default: return Failure(kUnknownCommand);
    }
}

WORD CdDrive::Play(int32_t start, int32_t count)
{
    if (!Ready())
        return Failure(kNotReady);
    // A zero count acts as a stop, so during a play it pauses and keeps the resume range.
    if (count == 0) {
        Stop();
        return kDone;
    }
    int32_t first = m_disc->tracks.front().startSector;
    // The count is compared with the sectors left rather than added to the start, which could
    // overflow. With the lead-out at 1000 and a start of 900, a count of 100 passes and 101 fails.
    if (start < first || count < 0 || start >= m_disc->leadOutSector || count > m_disc->leadOutSector - start)
        return Failure(kGeneralFailure);
    // Files are read before the start time is taken, so a slow read does not eat into the play.
    m_sound.ReadSounds(*m_disc, start, start + count);
    // Position() must run while the fields still describe the previous play: this is the track
    // that the next m_lagReads Q-channel reads will go on naming.
    m_lagTrack = m_disc->TrackAt(Position()).number;
    m_lagLeft = m_lagReads;
    m_audio = Audio::Playing;
    m_playStart = start;
    m_playEnd = start + count;
    m_playMs = NowMs();
    m_resumeStart = m_resumeEnd = 0;
    // The sound gets the same start time as the position, which keeps the two in step.
    m_sound.Play(*m_disc, m_playStart, m_playEnd, m_playMs);
    return kDone;
}

// The first stop of a play pauses it, keeping where it was to resume; a second one forgets that.
void CdDrive::Stop()
{
    if (m_audio == Audio::Playing) {
        // The position is read before the state changes, since Position() returns the held sector
        // once the drive is not playing.
        m_heldSector = Position();
        m_resumeStart = m_heldSector;
        m_resumeEnd = m_playEnd;
        m_audio = Audio::Paused;
        m_sound.Stop();
        return;
    }
    m_audio = Audio::Idle;
    m_resumeStart = m_resumeEnd = 0;
}

WORD CdDrive::Resume()
{
    // A finished play is refused too, although AudioStatus() reports it as paused.
    if (m_audio != Audio::Paused)
        return Failure(kGeneralFailure);
    int32_t start = m_resumeStart;
    int32_t end = m_resumeEnd;
    m_audio = Audio::Idle;
    WORD status = Play(start, end - start);
    // A failed play puts the pause back, so its range can still be resumed.
    if (status & kError) {
        m_audio = Audio::Paused;
        m_resumeStart = start;
        m_resumeEnd = end;
    }
    return status;
}

void CdDrive::OpenTray()
{
    Advance();
    m_sound.Stop();
    m_audio = Audio::Idle;
    m_resumeStart = m_resumeEnd = 0;
    // The disc stays loaded until the tray closes, but Ready() hides it from requests.
    m_trayOpen = true;
}

void CdDrive::CloseTray()
{
    m_trayOpen = false;
    LoadDisc();
    // Set even when the setting names the same description again.
    m_changed = true;
}

void CdDrive::LoadDisc()
{
    // Must precede the reset below: a scheduled segment would otherwise follow a pointer to a disc
    // that is gone.
    m_sound.Forget();
    char name[260] = "";
    GetPrivateProfileString(kSettingsSection, m_settingKey.c_str(), m_defaultDisc.c_str(), name, sizeof name, kSettingsFile);
    m_discFile = name;
    m_disc.reset();
    m_heldSector = 0;
    if (m_discFile.empty())
        return;
    WholeFile file = ReadWholeFile(m_folder / m_discFile, kMaxDescriptionBytes);
    // A file that cannot be read or parsed leaves the drive without a disc, while View() still
    // gives the file's name.
    if (file.status == WholeFile::Status::Read)
        m_disc = ParseDiscDescription(file.bytes, m_folder);
    if (m_disc)
        m_heldSector = m_disc->tracks.front().startSector;
}

// A play that has reached its end reports a pause whose resume range is empty, as drives do.
void CdDrive::Advance()
{
    if (m_audio != Audio::Playing || Position() < m_playEnd)
        return;
    m_audio = Audio::Finished;
    m_heldSector = m_playEnd;
    m_resumeStart = m_resumeEnd = m_playEnd;
}

int32_t CdDrive::Position() const
{
    if (m_audio != Audio::Playing)
        return m_heldSector;
    // Multiplying before dividing keeps short times exact: 40 ms is 3 sectors, 13 ms still 0. The
    // limit is applied in 64 bits, so a long wait cannot overflow the sector number.
    uint64_t elapsed = (NowMs() - m_playMs) * kSectorsPerSecond / 1000;
    return static_cast<int32_t>(std::min<uint64_t>(elapsed, uint64_t(m_playEnd - m_playStart))) + m_playStart;
}

void CdDrive::QChannel(std::span<uint8_t> block)
{
    // A play that ran to the lead-out holds that very sector, which lies in no track; stepping
    // back one keeps the answer inside the last track.
    int32_t sector = std::min(Position(), m_disc->leadOutSector - 1);
    const DiscTrack& track = m_disc->TrackAt(sector);
    int number = track.number;
    // Only the track number lags. The times below already belong to the new position, and each
    // read uses up one lagging answer.
    if (m_lagLeft > 0) {
        --m_lagLeft;
        number = m_lagTrack;
    }
    DiscTime inTrack = SectorsToTime(sector - track.startSector);
    uint32_t absolute = SectorToRedBook(sector);
    block[1] = kAudioControl;
    // The track is in BCD, so 12 is written as 0x12, while the times are plain binary.
    block[2] = Bcd(number);
    block[3] = 1; // index
    block[4] = inTrack.minute;
    block[5] = inTrack.second;
    block[6] = inTrack.frame;
    block[7] = 0;
    // Minute, second and frame go out in that order; sector 0 gives 0, 2, 0.
    block[8] = static_cast<uint8_t>(absolute >> 16);
    block[9] = static_cast<uint8_t>(absolute >> 8);
    block[10] = static_cast<uint8_t>(absolute);
}

void CdDrive::AudioStatus(std::span<uint8_t> block) const
{
    // A finished play has equal start and end here, which sets it apart from a real pause. Playing
    // and idle drives report zeros.
    bool paused = m_audio == Audio::Paused || m_audio == Audio::Finished;
    Put16(block, 1, paused ? 1 : 0);
    Put32(block, 3, paused ? SectorToRedBook(m_resumeStart) : 0);
    Put32(block, 7, paused ? SectorToRedBook(m_resumeEnd) : 0);
}

testing::CdDriveView CdDrive::View()
{
    // Lets a test see a play as finished even when no request came after its end.
    Advance();
    testing::CdDriveView view;
    view.trayOpen = m_trayOpen;
    view.disc = m_discFile;
    view.readable = m_disc.has_value();
    view.audio = m_audio;
    view.sector = Position();
    view.playStart = m_playStart;
    view.playEnd = m_playEnd;
    view.channels = m_channels;
    view.opens = m_opens;
    view.closes = m_closes;
    return view;
}

} // namespace platform::cdrom
