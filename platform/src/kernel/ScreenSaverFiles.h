#pragma once
// The screen savers' program files (NAME.SCR in the old executable layout, beside the modules) are
// put in the Windows folder, where the programs look for savers. They are also what marks a module
// as a saver.

#include <filesystem>
#include <string>

namespace platform {

// Copies every ".SCR" file of the module folder that the Windows folder does not hold yet.
void InstallScreenSaverFiles(const std::filesystem::path& moduleDir);

// True when the module folder holds the saver program file of the module ("DOZLA" -> DOZLA.SCR).
[[nodiscard]] bool IsScreenSaverModule(const std::filesystem::path& moduleDir, const std::string& moduleName);

} // namespace platform
