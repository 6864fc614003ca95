#include "kernel/files/UniqueFd.h"

#include <unistd.h>
#include <utility>

namespace platform {

UniqueFd::UniqueFd(int fd)
    : m_fd(fd)
{
}

UniqueFd::UniqueFd(UniqueFd&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        (void)Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    (void)Close();
}

bool UniqueFd::Close()
{
    if (m_fd < 0)
        return true;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    int result = ::close(std::exchange(m_fd, -1));
    return result == 0;
}

} // namespace platform
