#include "kernel/files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

UniqueFd OpenRegularFile(const std::filesystem::path& path, int flags, mode_t createMode)
{
    // Without O_NONBLOCK, opening a pipe waits for its other end, and a device may wait on hardware.
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, createMode));
    if (!fd.IsOpen())
        return fd;
    struct stat info { };
    if (::fstat(fd.Get(), &info) != 0)
        return {};
    if (!S_ISREG(info.st_mode)) {
        (void)fd.Close();
        errno = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
        return {};
    }
    // A regular file never waits; blocking mode again is what every later caller expects.
    const int status = ::fcntl(fd.Get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return {};
    return fd;
}

} // namespace platform
