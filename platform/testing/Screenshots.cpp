/*
 * Gives a path in a screenshots folder one level above the running program's directory, or in the
 * current directory if the program's link cannot be read.
 */
#include "platform/testing/Screenshots.h"

#include <filesystem>

namespace platform::testing {

std::string ScreenshotPath(const std::string& name)
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    auto folder = (error ? std::filesystem::current_path() : program.parent_path().parent_path()) / "screenshots";
    std::filesystem::create_directories(folder, error);
    return (folder / name).string();
}

} // namespace platform::testing
