#include "kernel/SessionFolder.h"

#include "kernel/files/HomeDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

    // A folder only this user can enter; refused when it is someone else's or open to others.
    bool PrivateFolder(const std::string& dir)
    {
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat st { };
        if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        return st.st_uid == getuid() && (st.st_mode & 077) == 0;
    }

    // A runtime folder in which no one else can make names. In a shared one (/tmp, say) another user
    // could make the session folder first and keep every launch from finding the desktop.
    bool OwnRuntimeFolder(const char* dir)
    {
        struct stat st { };
        return *dir && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()
            && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    }

} // namespace

std::optional<std::string> SessionFolder()
{
    std::string dir;
    if (const char* over = std::getenv("QOR_SESSION_DIR"); over && *over) {
        dir = over;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && OwnRuntimeFolder(runtime)) {
        dir = std::string(runtime) + "/qorsuite";
    } else {
        // Never a shared folder such as /tmp, where another user could take the name first.
        std::optional<std::filesystem::path> home = HomeDirectory();
        if (!home)
            return std::nullopt;
        const std::string cache = (*home / ".cache").string();
        if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST)
            return std::nullopt;
        dir = cache + "/qorsuite";
    }
    if (!PrivateFolder(dir))
        return std::nullopt;
    return dir;
}

} // namespace platform
