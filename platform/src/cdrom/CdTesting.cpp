// The tests' hold on the simulated drives.

#include "cdrom/Mscdex.h"
#include "platform/Profile.h"
#include "platform/testing/CdRom.h"

using platform::cdrom::CdDrive;
using platform::cdrom::Mscdex;

namespace platform::testing {

namespace {

    // The reference holds only until SetCdDrives() rebuilds the drives.
    CdDrive& DriveAt(unsigned index)
    {
        CdDrive* drive = Mscdex::Get().Drive(index);
        if (!drive)
            std::abort(); // a test named a drive it did not set up
        return *drive;
    }

} // namespace

void SetCdDrives(std::vector<BYTE> driveNumbers) { Mscdex::Get().SetDrives(std::move(driveNumbers)); }

void SetCdDiscFolder(const std::filesystem::path& folder) { Mscdex::Get().SetFolder(folder); }

void InsertCd(unsigned driveIndex, const std::string& discFile)
{
    CdDrive& drive = DriveAt(driveIndex);
    drive.OpenTray();
    // The setting is written while the tray is open because closing it is what reads the setting
    // and loads the disc.
    WritePrivateProfileString(CdDrive::kSettingsSection, Mscdex::SettingKey(driveIndex).c_str(), discFile.c_str(), CdDrive::kSettingsFile);
    drive.CloseTray();
}

void OpenCdTray(unsigned driveIndex) { DriveAt(driveIndex).OpenTray(); }

void CloseCdTray(unsigned driveIndex) { DriveAt(driveIndex).CloseTray(); }

// A negative control code matches the command whatever its block holds. Entries stay until
// cleared, and the earliest match wins.
void FailCdRequests(BYTE command, int controlCode, BYTE errorCode)
{
    Mscdex::Get().Failures().push_back({ command, controlCode, errorCode });
}

void ClearCdFailures() { Mscdex::Get().Failures().clear(); }

void SetCdQChannelLag(unsigned reads)
{
    // The lag is picked up when a play starts, so one already running keeps its own. Drive()
    // returns null past the last drive, which ends the loop.
    for (unsigned i = 0; CdDrive* drive = Mscdex::Get().Drive(i); ++i)
        drive->SetQChannelLag(reads);
}

CdDriveView CdDriveState(unsigned driveIndex) { return DriveAt(driveIndex).View(); }

// This is the live log, so later requests and ClearCdRequests() change what the reference shows.
const std::vector<CdRequestRecord>& CdRequests() { return Mscdex::Get().Log(); }

void ClearCdRequests() { Mscdex::Get().Log().clear(); }

} // namespace platform::testing
