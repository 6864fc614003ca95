#pragma once
// An audio CD in the CD-ROM drive, played through the CD-ROM extensions: the disc's track table,
// play, pause, seek and eject, the drive's mode and position, and the disc's identifier.

#include "platform/Types.h"

#include <cstdint>

// A Red Book disc address: frame, second, minute from the low byte up.
[[nodiscard]] int32_t RedBookToHsg(DWORD redBook);
// A position: frame, second, minute and track from the low byte up; track 0 counts from the
// disc's start, a track number from that track's start.
[[nodiscard]] constexpr DWORD MakeCdPosition(int track, int minute, int second, int frame)
{
    return DWORD(track & 0xFF) << 24 | DWORD(minute & 0xFF) << 16 | DWORD(second & 0xFF) << 8 | DWORD(frame & 0xFF);
}

// One entry of the track table: disc times of the start and end, and the length.
struct CdTrackEntry {
    int16_t track;
    int16_t startMinute;
    int16_t startSecond;
    int16_t startFrame;
    int16_t endMinute;
    int16_t endSecond;
    int16_t endFrame;
    int16_t lengthMinutes;
    int16_t lengthSeconds;
    int16_t lengthFrames;
    int16_t lengthInSeconds;
};

class CdDevice {
public:
    static constexpr int kTableEntries = 255;
    enum Mode : uint8_t { kPlaying = 0, kPaused = 1, kStopped = 2, kNotReady = 3 };
    // GetMode's answer for a drive that is not ready with its tray closed (no disc, or one that
    // cannot be read).
    static constexpr int kClosedNotReady = 4;

    CdDevice();
    ~CdDevice();
    CdDevice(const CdDevice&) = delete;
    CdDevice& operator=(const CdDevice&) = delete;

    [[nodiscard]] bool Unusable() const { return m_unusable != 0; }
    [[nodiscard]] int GetMode();
    int PlayTrack(int track, bool toEnd);
    int StopAndReset();
    void Pause();
    void SeekForward(int seconds);
    void SeekBackward(int seconds);
    void GetTrackTime(WORD& track, WORD& minute, WORD& second);
    void EjectToggle();
    [[nodiscard]] int TrackCount();
    [[nodiscard]] int GetTrackSeconds(int track) const;
    [[nodiscard]] DWORD GetDiscId() const;

    // What the drive was last seen doing, without asking it.
    [[nodiscard]] int DeviceState() const { return m_deviceState; }
    [[nodiscard]] int TocState() const { return m_tocState; }
    [[nodiscard]] const CdTrackEntry& Entry(int index) const { return m_tracks[index]; }

private:
    void Open();
    void Close();
    void SendRequest();
    [[nodiscard]] int Ioctl(WORD count, BYTE command);
    [[nodiscard]] int IoctlInput(BYTE code, WORD count, bool areaB = false);
    [[nodiscard]] int IoctlOutput(BYTE code, WORD count);
    [[nodiscard]] int SimpleRequest(BYTE command);
    void ReadDriveLetters(WORD driveCount);
    int UpdateStatus();
    [[nodiscard]] int IsPaused();
    int ReadDiscInfo();
    // Tracks are counted from the disc's first, whatever number the disc gives it: the table, the
    // play list and the display number them from 1.
    [[nodiscard]] int FirstTrack() const;
    int ReadTrackStart(int track);
    int ToHsg(DWORD position);
    int PlayAudio(int32_t start, int32_t count);
    int StopAudio();
    int ResumeAudio();
    int PlayRange(DWORD start, DWORD end);
    int PlayFrom(DWORD position, bool refresh);
    int CueTrack(int track);
    int GetPosition(DWORD& position);
    int WaitForTrack(int track);
    int PauseToggle();
    int Refresh();
    int CheckDisc();
    int ReadToc();
    int CloseTray();
    int Eject();
    void SetAudioChannels();
    [[nodiscard]] bool DoorOpen();

    uint16_t m_endSeen = 0;
    int32_t m_lastPlayStart = 0;
    uint16_t m_unusable = 0;
    DWORD m_transfer = 0;
    int16_t m_deviceState = 0;
    uint16_t m_lastResult = 0;
    uint8_t* m_areaA = nullptr;
    DWORD m_areaAReal = 0;
    uint8_t* m_areaB = nullptr;
    DWORD m_areaBReal = 0;
    DWORD m_trackStart = 0;
    int32_t m_converted = 0;
    uint16_t m_pendingStart = 0;
    uint16_t m_driveIndex = 0;
    uint8_t m_mode = kNotReady;
    uint8_t m_tocState = 0;
    uint16_t m_endTrack = 0;
    uint16_t m_trackCount = 0;
    CdTrackEntry m_tracks[kTableEntries] {};
};
