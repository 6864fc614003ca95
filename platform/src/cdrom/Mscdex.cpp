/*
 * Serves the CD-ROM functions of the multiplex interrupt for a set of simulated drives.
 * Interrupt() answers the drive queries itself and hands device requests to DeviceRequest(), which
 * turns real-mode addresses into spans, finds the drive, lets a planned failure take its place,
 * and writes the status back into the caller's header. m_drives and m_driveNumbers run in parallel
 * and are rebuilt together. The single instance is made at the first Get() and lasts until End().
 */
#include "cdrom/Mscdex.h"

#include "cdrom/RequestBytes.h"
#include "kernel/Desktop.h"
#include "kernel/memory/DosMemory.h"
#include "platform/Profile.h"

namespace platform::cdrom {

namespace {

    constexpr WORD kDriveCount = 0x1500;
    constexpr WORD kDriveLetters = 0x150D;
    constexpr WORD kDeviceRequest = 0x1510;
    constexpr WORD kInvalidFunction = 1;
    constexpr WORD kInvalidDrive = 15;
    constexpr unsigned kMaxDrives = 8;
    constexpr const char* kDefaultDisc = "tones.cd";

    std::filesystem::path DefaultFolder()
    {
        return Desktop::Running().Modules().Directory().parent_path() / "discs";
    }

    // Only the low half of EAX is replaced; the caller's upper 16 bits survive.
    void Fail(RealModeCallStructure& regs, WORD error)
    {
        regs.eax = (regs.eax & 0xFFFF0000u) | error;
        regs.flags |= kCarryFlag;
    }

    WORD Low(DWORD value) { return static_cast<WORD>(value); }

    uint64_t NowMs() { return Desktop::Running().Clock().NowMs(); }

} // namespace

std::unique_ptr<Mscdex>& Mscdex::Extensions()
{
    static std::unique_ptr<Mscdex> extensions;
    return extensions;
}

Mscdex& Mscdex::Get()
{
    std::unique_ptr<Mscdex>& extensions = Extensions();
    if (!extensions)
        extensions.reset(new Mscdex);
    return *extensions;
}

// A later Get() builds a new instance that reads the settings again.
void Mscdex::End()
{
    // The drives stop their audio through the wave calls, which are still there.
    Extensions().reset();
}

Mscdex::Mscdex()
{
    char folder[260] = "";
    GetPrivateProfileString(CdDrive::kSettingsSection, "DiscFolder", "", folder, sizeof folder, CdDrive::kSettingsFile);
    m_folder = *folder ? std::filesystem::path(folder) : DefaultFolder();
    // Zero is accepted and gives a machine without drives.
    unsigned count = std::min(GetPrivateProfileInt(CdDrive::kSettingsSection, "Drives", 1, CdDrive::kSettingsFile), UINT(kMaxDrives));
    char letter[4] = "";
    GetPrivateProfileString(CdDrive::kSettingsSection, "FirstDrive", "D", letter, sizeof letter, CdDrive::kSettingsFile);
    // Setting bit 0x20 makes the letter lower case, so "E" and "e" both give 4. An unusable
    // letter, or one that would push the last drive past Z, falls back to 3, which is D.
    int first = (letter[0] | 0x20) - 'a';
    if (first < 2 || first + int(count) > 26) // A: and B: are floppies
        first = 3;
    std::vector<BYTE> numbers;
    for (unsigned i = 0; i < count; ++i)
        numbers.push_back(static_cast<BYTE>(first + int(i)));
    SetDrives(std::move(numbers));
}

std::string Mscdex::SettingKey(size_t index)
{
    // The keys run "Disc", "Disc2", "Disc3".
    return index == 0 ? "Disc" : "Disc" + std::to_string(index + 1);
}

void Mscdex::SetDrives(std::vector<BYTE> driveNumbers)
{
    // Abandoning first leaves each drive's destructor without a wave handle or scheduled event to
    // act on.
    for (auto& drive : m_drives)
        drive->Abandon();
    m_drives.clear();
    m_driveNumbers = std::move(driveNumbers);
    // Only the first drive has a default disc; the others stay empty unless their setting names
    // one.
    for (size_t i = 0; i < m_driveNumbers.size(); ++i)
        m_drives.push_back(std::make_unique<CdDrive>(m_folder, SettingKey(i), i == 0 ? kDefaultDisc : ""));
}

void Mscdex::SetFolder(const std::filesystem::path& folder)
{
    // Discs already loaded stay as they are, and the new folder counts from the next time a tray
    // closes.
    m_folder = folder;
    for (auto& drive : m_drives)
        drive->SetFolder(folder);
}

CdDrive* Mscdex::Drive(unsigned index) { return index < m_drives.size() ? m_drives[index].get() : nullptr; }

void Mscdex::Interrupt(RealModeCallStructure& regs, bool realMode)
{
    WORD function = Low(regs.eax);
    if ((function & 0xFF00) != 0x1500)
        return; // no other service answers here
    // Success is the default: carry is cleared here and set again only by Fail().
    regs.flags &= static_cast<WORD>(~kCarryFlag);
    switch (function) {
    case kDriveCount:
        // Without drives BX and CX stay as the caller set them.
        if (!m_drives.empty()) {
            regs.ebx = (regs.ebx & 0xFFFF0000u) | m_drives.size();
            regs.ecx = (regs.ecx & 0xFFFF0000u) | m_driveNumbers.front();
        }
        Note({ NowMs(), function, 0, {}, {}, 0 });
        return;
    case kDriveLetters: {
        Note({ NowMs(), function, 0, {}, {}, 0 });
        // ES:BX is taken as a real-mode address, so a plain interrupt is refused. The buffer needs
        // one byte per drive.
        uint8_t* letters = realMode && !m_drives.empty()
            ? DosMemory::Instance().AtRealMode(regs.es, Low(regs.ebx), m_driveNumbers.size())
            : nullptr;
        if (!letters)
            return Fail(regs, kInvalidFunction);
        std::copy(m_driveNumbers.begin(), m_driveNumbers.end(), letters);
        return;
    }
    case kDeviceRequest: return DeviceRequest(regs, realMode);
    default: return Fail(regs, kInvalidFunction);
    }
}

void Mscdex::DeviceRequest(RealModeCallStructure& regs, bool realMode)
{
    DosMemory& memory = DosMemory::Instance();
    uint8_t* header = realMode ? memory.AtRealMode(regs.es, Low(regs.ebx), kHeaderBytes) : nullptr;
    if (!header)
        return Fail(regs, kInvalidFunction);
    // The header is mapped once to learn the length and again for the full length. A length byte
    // below the header size is raised to it, so the command and status fields are within reach.
    size_t length = std::max<size_t>(header[0], kHeaderBytes);
    uint8_t* whole = memory.AtRealMode(regs.es, Low(regs.ebx), length);
    if (!whole)
        return Fail(regs, kInvalidFunction);
    std::span<uint8_t> request(whole, length);

    BYTE command = request[2];
    std::span<uint8_t> block;
    // A request too short to hold the transfer fields keeps an empty block, as does an address
    // that cannot be mapped; the drive then answers unknown command.
    if ((command == kIoctlInput || command == kIoctlOutput) && length >= kTransferCountAt + 2) {
        DWORD transfer = Get32(request, kTransferAddressAt);
        WORD count = Get16(request, kTransferCountAt);
        if (uint8_t* at = memory.AtRealMode(HIWORD(transfer), LOWORD(transfer), count); at && count > 0)
            block = std::span<uint8_t>(at, count);
    }
    // Copied before the drive runs, because handlers write their answers into the same block. The
    // log keeps just the bytes that the length byte claims.
    testing::CdRequestRecord record { NowMs(), kDeviceRequest, Low(regs.ecx),
        std::vector<uint8_t>(request.begin(), request.begin() + header[0]), { block.begin(), block.end() }, 0 };

    WORD status = 0;
    CdDrive* drive = nullptr;
    // If a number occurs twice, the later drive answers.
    for (size_t i = 0; i < m_driveNumbers.size(); ++i)
        if (m_driveNumbers[i] == Low(regs.ecx))
            drive = m_drives[i].get();
    if (!drive) {
        // An unknown drive is reported twice, in the status word and through carry with error 15.
        // Other failures appear in the status word alone.
        status = CdDrive::kError | CdDrive::kDone | CdDrive::kUnknownUnit;
        Fail(regs, kInvalidDrive);
    } else if (const Failure* failure = FailureFor(command, block)) {
        // A planned failure never reaches the drive, so its state stays untouched.
        status = static_cast<WORD>(CdDrive::kError | CdDrive::kDone | failure->errorCode);
    } else {
        status = drive->Request(request, block);
    }
    Put16(request, 3, status);
    record.status = status;
    Note(std::move(record));
}

void Mscdex::Note(testing::CdRequestRecord record)
{
    if (CallLogsKept())
        m_log.push_back(std::move(record));
}

const Mscdex::Failure* Mscdex::FailureFor(BYTE command, std::span<const uint8_t> block) const
{
    for (const Failure& failure : m_failures) {
        bool isIoctl = command == kIoctlInput || command == kIoctlOutput;
        // A negative code matches without looking at the block; any other needs an IOCTL whose
        // first block byte is equal to it.
        if (failure.command == command
            && (failure.controlCode < 0 || (isIoctl && !block.empty() && block[0] == failure.controlCode)))
            return &failure;
    }
    return nullptr;
}

} // namespace platform::cdrom
