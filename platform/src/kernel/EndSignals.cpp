#include "kernel/EndSignals.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

volatile sig_atomic_t g_pipe = -1;

void Default(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

extern "C" void OnEndSignal(int)
{
    const int saved = errno;
    Default(SIGINT);
    Default(SIGTERM);
    const char byte = 1;
    // A full pipe already holds a request.
    (void)!write(g_pipe, &byte, 1);
    errno = saved;
}

bool Install(int signal, struct sigaction* old)
{
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = SA_RESTART;
    return sigaction(signal, &action, old) == 0;
}

bool MakePipe(UniqueFd& read, UniqueFd& write)
{
    std::array<int, 2> fds {};
    if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    read = UniqueFd(fds[0]);
    write = UniqueFd(fds[1]);
    return true;
}

} // namespace

EndSignals::EndSignals()
{
    if (!MakePipe(m_read, m_write))
        return;
    g_pipe = m_write.Get();
    m_armed = Install(SIGINT, &m_oldInt) && Install(SIGTERM, &m_oldTerm);
}

EndSignals::~EndSignals()
{
    if (m_thread.joinable()) {
        const char byte = 1;
        (void)!write(m_stopWrite.Get(), &byte, 1);
        m_thread.join();
    }
    if (!m_write.IsOpen())
        return;
    sigaction(SIGINT, &m_oldInt, nullptr);
    sigaction(SIGTERM, &m_oldTerm, nullptr);
    g_pipe = -1;
}

bool EndSignals::Take()
{
    bool any = false;
    std::array<char, 16> buffer {};
    while (m_read.IsOpen() && read(m_read.Get(), buffer.data(), buffer.size()) > 0)
        any = true;
    return any;
}

void EndSignals::Rearm()
{
    if (m_write.IsOpen())
        m_armed = Install(SIGINT, nullptr) && Install(SIGTERM, nullptr);
}

void EndSignals::Watch(std::function<void()> onSignal)
{
    if (m_thread.joinable() || !m_read.IsOpen() || !MakePipe(m_stopRead, m_stopWrite))
        return;
    m_onSignal = std::move(onSignal);
    m_thread = std::thread([this] { WatchLoop(); });
}

void EndSignals::WatchLoop()
{
    for (;;) {
        std::array<pollfd, 2> fds { pollfd { m_read.Get(), POLLIN, 0 }, pollfd { m_stopRead.Get(), POLLIN, 0 } };
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        if (Take())
            m_onSignal();
    }
}

} // namespace platform
