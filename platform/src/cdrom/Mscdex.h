#pragma once
// The CD-ROM extensions behind INT 2Fh (AX = 15xxh) on one desktop: the drives, the three
// services the programs use (drive count, drive letters, device request) and the log of every call.

#include "cdrom/CdDrive.h"
#include "platform/Dos.h"
#include "platform/testing/CdRom.h"

#include <memory>
#include <vector>

namespace platform::cdrom {

class Mscdex {
public:
    // The desktop's extensions, set up from the settings when a desktop first asks.
    static Mscdex& Get();
    // The desktop ends: every drive stops playing and the extensions go.
    static void End();

    // Answers INT 2Fh. `realMode` says whether ES holds a real-mode segment (through DPMI) rather
    // than a selector, which reaches no conventional memory from here.
    void Interrupt(RealModeCallStructure& regs, bool realMode);

    // The SYSTEM.INI [cdrom] key naming the disc in a drive's tray.
    [[nodiscard]] static std::string SettingKey(size_t driveIndex);

    // Test set-up.
    void SetDrives(std::vector<BYTE> driveNumbers);
    void SetFolder(const std::filesystem::path& folder);
    [[nodiscard]] CdDrive* Drive(unsigned index);
    struct Failure {
        BYTE command = 0;
        int controlCode = -1;
        BYTE errorCode = 0;
    };
    std::vector<Failure>& Failures() { return m_failures; }
    std::vector<testing::CdRequestRecord>& Log() { return m_log; }

private:
    Mscdex();
    static std::unique_ptr<Mscdex>& Extensions();
    void DeviceRequest(RealModeCallStructure& regs, bool realMode);
    [[nodiscard]] const Failure* FailureFor(BYTE command, std::span<const uint8_t> block) const;
    void Note(testing::CdRequestRecord record);

    std::filesystem::path m_folder;
    std::vector<BYTE> m_driveNumbers;
    std::vector<std::unique_ptr<CdDrive>> m_drives;
    std::vector<Failure> m_failures;
    std::vector<testing::CdRequestRecord> m_log;
};

} // namespace platform::cdrom
