#pragma once
// The screen savers' program files (NAME.SCR in the old executable layout, beside the modules) are
// put in the Windows folder, where the programs look for savers.

#include <filesystem>

namespace platform {

// Copies every ".SCR" file of the module folder that the Windows folder does not hold yet.
void InstallScreenSaverFiles(const std::filesystem::path& moduleDir);

} // namespace platform
