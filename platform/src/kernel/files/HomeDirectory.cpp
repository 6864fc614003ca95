/*
 * Tries the environment first and asks the user database, by real user id, only when HOME gives no
 * absolute path.
 */
#include "kernel/files/HomeDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::optional<std::filesystem::path> HomeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::filesystem::path(home);
    std::vector<char> scratch(16384);
    passwd entry {};
    passwd* found = nullptr;
    // An unknown user gives 0 with a null result, hence both tests. The strings lie in scratch, so
    // the path is built before returning.
    if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

} // namespace platform
