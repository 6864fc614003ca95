// The public drive and path calls, over the desktop's DriveMap.
#include "platform/Drives.h"

#include "kernel/files/DriveMap.h"
#include "kernel/files/HomeDirectory.h"

#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// Fixed DOS locations: both are handed out as they stand, without asking the DriveMap.
constexpr const char* kWindowsDirectory = "C:\\WINDOWS";
constexpr const char* kSystemDirectory = "C:\\WINDOWS\\SYSTEM";

// The directory calls' convention: the length copied, or the size needed (NUL included) with
// nothing copied when the buffer is too small.
UINT CopyPathOut(const std::string& path, LPSTR buffer, UINT bufferSize)
{
    // The text needs one byte more than its size for the NUL, hence >=. The 10 characters of
    // "C:\WINDOWS" need a buffer of 11: with 10 the call returns 11 and copies nothing. A result
    // below bufferSize therefore means success, and a null buffer serves to ask for the size.
    if (buffer == nullptr || path.size() >= bufferSize)
        return static_cast<UINT>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<UINT>(path.size());
}

fs::path TemporaryFolder()
{
    // The error_code form reports failure as an empty path instead of throwing.
    std::error_code error;
    return fs::temp_directory_path(error);
}

} // namespace

namespace platform {

void SetDriveRoot(char drive, const fs::path& root)
{
    DriveMap::Instance().SetRoot(drive, root);
}

fs::path DefaultDriveCRoot()
{
    // The base-directory convention ignores a relative XDG_CONFIG_HOME.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // An unset or empty variable falls back like a relative one. ".config" is joined in the
    // fallback branch alone, so a HOME of /home/u gives /home/u/.config, while an absolute
    // XDG_CONFIG_HOME is used as it is. The temporary folder stands in when no home folder is
    // found.
    fs::path config
        = (configHome != nullptr && configHome[0] == '/') ? fs::path(configHome) : HomeDirectory().value_or(TemporaryFolder()) / ".config";
    return config / "qorsuite" / "drive_c";
}

bool SetCurrentDosDirectory(LPCSTR dosPath)
{
    return dosPath != nullptr && DriveMap::Instance().SetCurrent(dosPath);
}

UINT GetCurrentDosDirectory(LPSTR buffer, UINT bufferSize)
{
    return CopyPathOut(DriveMap::Instance().Current().ToString(), buffer, bufferSize);
}

std::optional<std::string> FullDosPath(LPCSTR dosPath)
{
    if (dosPath == nullptr)
        return std::nullopt;
    std::optional<DosPath> full = DriveMap::Instance().FullPath(dosPath);
    if (!full)
        return std::nullopt;
    return full->ToString();
}

std::optional<fs::path> DosPathToHost(LPCSTR dosPath)
{
    if (dosPath == nullptr)
        return std::nullopt;
    DriveMap& map = DriveMap::Instance();
    // The path is completed first because ToHost takes a full DosPath, not the caller's text.
    std::optional<DosPath> full = map.FullPath(dosPath);
    if (!full)
        return std::nullopt;
    return map.ToHost(*full);
}

bool HostPathToDos(const fs::path& hostPath, char* buffer, size_t bufferSize)
{
    // Fails when the map has no DOS name for the host path. The buffer is left untouched on every
    // false return.
    std::optional<DosPath> dos = DriveMap::Instance().ToDos(hostPath);
    if (!dos || buffer == nullptr)
        return false;
    std::string text = dos->ToString();
    // Same bound as CopyPathOut, but a short buffer gives plain false, not the size needed.
    if (text.size() >= bufferSize)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

} // namespace platform

UINT GetWindowsDirectory(LPSTR buffer, UINT bufferSize)
{
    return CopyPathOut(kWindowsDirectory, buffer, bufferSize);
}

UINT GetSystemDirectory(LPSTR buffer, UINT bufferSize)
{
    return CopyPathOut(kSystemDirectory, buffer, bufferSize);
}
