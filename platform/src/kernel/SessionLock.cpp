#include "kernel/SessionLock.h"

#include "kernel/SessionFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace platform {

SessionLock::Outcome SessionLock::TryTake(std::optional<SessionLock>& lock)
{
    lock.reset();
    std::optional<std::string> folder = SessionFolder();
    if (!folder)
        return Outcome::Unavailable;
    const std::string path = *folder + "/desktop.lock";
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.IsOpen())
        return Outcome::Unavailable;
    // The lock belongs to this open file, so a second claim from the same process is refused too.
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Outcome::Held;
        if (errno != EINTR)
            return Outcome::Unavailable;
    }
    lock.emplace(SessionLock(std::move(fd)));
    return Outcome::Taken;
}

} // namespace platform
