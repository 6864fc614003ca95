#pragma once
// Drive letters over host folders, the desktop-wide current DOS directory, and the conversions
// between the DOS paths the programs handle and host paths.
//
// Z: is the Linux root. C: is a per-user folder whose WINDOWS folder is the Windows directory
// (with its SYSTEM folder) and whose TEMP folder holds temporary files; whichever of them is
// missing is created whenever a path on C: is resolved. DOS paths are in the ANSI set and host
// names in UTF-8: every component of a DOS path is looked up ignoring the case of ANSI letters
// against what exists on the host, and a host name shows each letter ANSI cannot spell as '?'
// (such a name can be listed but not found again).

#include "platform/Types.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Longest full DOS path the programs' 144-byte path buffers hold.
inline constexpr size_t kMaxDosPath = 143;

// Maps a drive letter (either case) to a host folder; an empty path unmaps the drive.
void SetDriveRoot(char drive, const std::filesystem::path& root);

// Where C: lies unless told otherwise: $XDG_CONFIG_HOME/qorsuite/drive_c, else
// ~/.config/qorsuite/drive_c.
[[nodiscard]] std::filesystem::path DefaultDriveCRoot();

// Makes an existing directory the current DOS directory of the whole desktop ("C:\" at start);
// false, with nothing changed, when the path is refused or names no directory.
[[nodiscard]] bool SetCurrentDosDirectory(LPCSTR dosPath);

// Copies the current DOS directory ("C:\WINDOWS") and returns its length; when the buffer is too
// small nothing is copied and the size needed, NUL included, is returned.
UINT GetCurrentDosDirectory(LPSTR buffer, UINT bufferSize);

// The full DOS form of a path: drive letter in upper case, backslashes, "." and ".." resolved,
// relative paths taken against the current directory. Component spelling is kept as given.
// nullopt for an unknown drive, a malformed drive part or a result over kMaxDosPath.
[[nodiscard]] std::optional<std::string> FullDosPath(LPCSTR dosPath);

// The host path of a DOS path (see FullDosPath); components that exist are spelled as on the
// host, the rest as given.
[[nodiscard]] std::optional<std::filesystem::path> DosPathToHost(LPCSTR dosPath);

// Writes the DOS form of a host path: its C: form when it lies under C:'s folder (the deepest
// drive folder wins), else its Z: form. False, with nothing written, when the result does not fit
// the buffer or kMaxDosPath, or a component holds a backslash; never truncates.
[[nodiscard]] bool HostPathToDos(const std::filesystem::path& hostPath, char* buffer, size_t bufferSize);

} // namespace platform

// "C:\WINDOWS". Returns the length copied; when the buffer is too small nothing is copied and the
// size needed, NUL included, is returned.
UINT GetWindowsDirectory(LPSTR buffer, UINT bufferSize);

// "C:\WINDOWS\SYSTEM", returned as by GetWindowsDirectory.
UINT GetSystemDirectory(LPSTR buffer, UINT bufferSize);
