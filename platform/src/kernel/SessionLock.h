#pragma once
// The lock that makes one desktop per user: whoever holds it runs the user's desktop, for as long
// as that desktop lives. The system lets go of it when the process ends, however it ends, so a
// desktop that crashed leaves nothing that stops the next one.

#include "kernel/files/UniqueFd.h"

#include <optional>
#include <utility>

namespace platform {

class SessionLock {
public:
    enum class Outcome {
        Taken,
        Held, // another desktop of this user runs, or is starting or ending
        Unavailable, // no private folder to keep the lock in
    };

    // Takes the lock if it is free, without waiting; `lock` holds it on Taken.
    [[nodiscard]] static Outcome TryTake(std::optional<SessionLock>& lock);

private:
    explicit SessionLock(UniqueFd fd) : m_fd(std::move(fd)) {}

    UniqueFd m_fd;
};

} // namespace platform
