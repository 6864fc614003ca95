#pragma once
// One simulated CD-ROM drive: its tray and the disc in it, and the audio it plays, answering the
// device requests the CD-ROM extensions pass to its driver. The audio position follows the desktop
// clock (75 sectors a second) and is worked out whenever a request looks at it.

#include "cdrom/DiscAudio.h"
#include "cdrom/DiscDescription.h"
#include "platform/testing/CdRom.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace platform::cdrom {

class CdDrive {
public:
    // Status word bits and error codes of a device request.
    static constexpr WORD kError = 0x8000;
    static constexpr WORD kBusy = 0x0200;
    static constexpr WORD kDone = 0x0100;
    static constexpr BYTE kUnknownUnit = 0x01;
    static constexpr BYTE kNotReady = 0x02;
    static constexpr BYTE kUnknownCommand = 0x03;
    static constexpr BYTE kGeneralFailure = 0x0C;
    static constexpr const char* kSettingsSection = "cdrom";
    static constexpr const char* kSettingsFile = "SYSTEM.INI";

    // `settingKey` of SYSTEM.INI [cdrom] names the description in the tray, `defaultDisc` when unset;
    // the drive starts with its tray closed on that disc.
    CdDrive(std::filesystem::path folder, std::string settingKey, std::string defaultDisc);
    ~CdDrive();

    // Answers the request (its header and own fields, as many bytes as given) and returns its status
    // word. `block` is an IOCTL request's control block at its transfer address, empty when that
    // address does not reach `count` bytes of conventional memory.
    [[nodiscard]] WORD Request(std::span<uint8_t> request, std::span<uint8_t> block);

    void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    // The tray as the user moves it; closing it loads the disc its setting names.
    void OpenTray();
    void CloseTray();
    void SetQChannelLag(unsigned reads) { m_lagReads = reads; }
    // The clock the drive ran on has gone.
    void Abandon() { m_sound.Abandon(); }

    [[nodiscard]] testing::CdDriveView View();

private:
    using Audio = testing::CdAudio;

    [[nodiscard]] WORD IoctlInput(std::span<uint8_t> block);
    [[nodiscard]] WORD IoctlOutput(std::span<uint8_t> block);
    [[nodiscard]] WORD Play(int32_t start, int32_t count);
    void Stop();
    [[nodiscard]] WORD Resume();
    void LoadDisc();
    void Advance();
    [[nodiscard]] int32_t Position() const;
    [[nodiscard]] bool Ready() const { return !m_trayOpen && m_disc; }
    void QChannel(std::span<uint8_t> block);
    void AudioStatus(std::span<uint8_t> block) const;

    std::filesystem::path m_folder;
    std::string m_settingKey;
    std::string m_defaultDisc;
    bool m_trayOpen = false;
    std::string m_discFile;
    std::optional<DiscDescription> m_disc;
    bool m_changed = false;

    Audio m_audio = Audio::Idle;
    int32_t m_playStart = 0;
    int32_t m_playEnd = 0;
    uint64_t m_playMs = 0;
    int32_t m_heldSector = 0; // where a stopped play was
    int32_t m_resumeStart = 0;
    int32_t m_resumeEnd = 0;
    unsigned m_lagReads = 0;
    unsigned m_lagLeft = 0;
    int m_lagTrack = 0;

    std::array<uint8_t, 8> m_channels {};
    unsigned m_opens = 0;
    unsigned m_closes = 0;
    DiscAudio m_sound;
};

} // namespace platform::cdrom
