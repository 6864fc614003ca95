#include "kernel/ScreenSaverFiles.h"

#include "kernel/files/AsciiCase.h"
#include "platform/Drives.h"

namespace platform {

void InstallScreenSaverFiles(const std::filesystem::path& moduleDir)
{
    auto windows = DosPathToHost("C:\\WINDOWS");
    if (!windows)
        return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(moduleDir, ec)) {
        if (!entry.is_regular_file(ec) || !EqualIgnoringAsciiCase(entry.path().extension().string(), ".scr"))
            continue;
        std::filesystem::path target = *windows / entry.path().filename();
        if (!std::filesystem::exists(target, ec))
            std::filesystem::copy_file(entry.path(), target, ec);
    }
}

} // namespace platform
