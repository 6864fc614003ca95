/*
 * Finds files with the .scr extension in a module folder, in either letter case. One function
 * copies them to the host folder behind C:\WINDOWS, and the other reports whether one bears a
 * module's name.
 */
#include "kernel/ScreenSaverFiles.h"

#include "kernel/files/AsciiCase.h"
#include "platform/Drives.h"

namespace platform {

namespace {

    bool IsSaverFile(const std::filesystem::directory_entry& entry)
    {
        std::error_code ec;
        // An entry whose status cannot be read counts as no saver, since the error code is
        // dropped.
        return entry.is_regular_file(ec) && EqualIgnoringAsciiCase(entry.path().extension().string(), ".scr");
    }

} // namespace

void InstallScreenSaverFiles(const std::filesystem::path& moduleDir)
{
    auto windows = DosPathToHost("C:\\WINDOWS");
    if (!windows)
        return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(moduleDir, ec)) {
        if (!IsSaverFile(entry))
            continue;
        std::filesystem::path target = *windows / entry.path().filename();
        // A file already there is kept, even if its contents differ.
        if (!std::filesystem::exists(target, ec))
            std::filesystem::copy_file(entry.path(), target, ec);
    }
}

bool IsScreenSaverModule(const std::filesystem::path& moduleDir, const std::string& moduleName)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(moduleDir, ec))
        if (IsSaverFile(entry) && EqualIgnoringAsciiCase(entry.path().stem().string(), moduleName))
            return true;
    return false;
}

} // namespace platform
