#pragma once
// The simulated CD-ROM drives behind INT 2Fh as a test sets them up and watches them. Without a
// test they come from SYSTEM.INI [cdrom]: "Drives" (count, default 1), "FirstDrive" (letter,
// default D), "DiscFolder" (where disc descriptions lie, default the suite's demo discs) and
// "Disc", "Disc2", ... (the description file in each drive's tray; the first defaults to the
// demo disc "tones.cd"). Closing a tray reads its setting again, so a user changes discs by
// editing it while the tray is open.

#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

// One call of the CD-ROM extensions.
struct CdRequestRecord {
    uint64_t ms = 0;
    WORD function = 0; // 0x1500, 0x150D or 0x1510
    WORD drive = 0; // CX of a device request
    std::vector<uint8_t> request; // a device request's bytes as sent, as many as its length byte says
    std::vector<uint8_t> block; // an IOCTL request's control block as sent (its transfer count)
    WORD status = 0; // the request's status word after the call

    [[nodiscard]] BYTE Command() const { return request.size() > 2 ? request[2] : 0; }
    // An IOCTL request's control code; 0xFF for other requests.
    [[nodiscard]] BYTE Code() const { return block.empty() ? 0xFF : block[0]; }
};

enum class CdAudio { Idle, Playing, Paused, Finished };

struct CdDriveView {
    bool trayOpen = false;
    std::string disc; // the description file in the tray
    bool readable = false; // the description is a disc the drive can read
    CdAudio audio = CdAudio::Idle;
    int32_t sector = 0; // where the audio is, HSG
    int32_t playStart = 0;
    int32_t playEnd = 0;
    std::array<uint8_t, 8> channels {}; // the last audio channel control block
    unsigned opens = 0; // DEVICE OPEN and DEVICE CLOSE requests
    unsigned closes = 0;
};

// A track a description may give that plays in silence: the sound it names ("" for none) and what
// that file holds (empty: no file is there).
struct SilentTrack {
    const char* name;
    const char* wav;
    std::string_view bytes;
};
inline constexpr SilentTrack kSilentTracks[] = { { "NoFileNamed", "", {} }, { "MissingFile", "gone.wav", {} },
    { "BrokenFile", "broken.wav", std::string_view("RIFF\x10\0\0\0WAVEfmt ", 16) } };

// Installs drives with these DOS drive numbers (0 = A:); none: no CD-ROM extensions at all. Every
// tray is closed and empty.
void SetCdDrives(std::vector<BYTE> driveNumbers);
void SetCdDiscFolder(const std::filesystem::path& folder);
// The user opens the tray, puts this description's disc in (empty: takes the disc out) and closes
// it: the drive reports a changed disc.
void InsertCd(unsigned driveIndex, const std::string& discFile);
void OpenCdTray(unsigned driveIndex);
void CloseCdTray(unsigned driveIndex);
// Device requests with this command (and, for IOCTL requests, this control code; -1 any) answer
// the error bit with `errorCode` from now on; none again after ClearCdFailures.
void FailCdRequests(BYTE command, int controlCode = -1, BYTE errorCode = 0x0C);
void ClearCdFailures();
// After each PLAY AUDIO the Q-channel goes on reporting the earlier track for this many reads, as
// a slow drive does.
void SetCdQChannelLag(unsigned reads);

[[nodiscard]] CdDriveView CdDriveState(unsigned driveIndex);
[[nodiscard]] const std::vector<CdRequestRecord>& CdRequests();
void ClearCdRequests();

} // namespace platform::testing
