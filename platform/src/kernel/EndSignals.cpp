/*
 * Turns the end signals into bytes on a pipe, so that the work they ask for runs in an ordinary
 * thread. The constructor makes the pipe and installs the handler; a request is then picked up by
 * Take, or by the thread that Watch starts. A caught signal disarms the handler, so Rearm must
 * follow a cancelled end.
 */
#include "kernel/EndSignals.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

volatile sig_atomic_t g_pipe = -1;

struct EndSignal {
    int number;
    // Whether the same signal again, while the end is being asked about, ends the process. A closed
    // terminal's hang-up may come twice (its shell passes it on to its jobs) and asks nothing new.
    bool againEnds;
};

constexpr std::array<EndSignal, EndSignals::kCount> kSignals { {
    { SIGINT, true },
    { SIGTERM, true },
    { SIGHUP, false },
} };

void Reset(const EndSignal& signal)
{
    struct sigaction action {};
    action.sa_handler = signal.againEnds ? SIG_DFL : SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(signal.number, &action, nullptr);
}

extern "C" void OnEndSignal(int)
{
    const int saved = errno;
    // One signal changes the action of all three: after a first SIGHUP, a SIGINT ends the process
    // and a further SIGHUP is ignored.
    for (const EndSignal& each : kSignals)
        Reset(each);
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
    // Blocks the end signals while the handler runs, so none takes its new default action before
    // the byte is written.
    for (const EndSignal& each : kSignals)
        sigaddset(&action.sa_mask, each.number);
    action.sa_flags = SA_RESTART;
    return sigaction(signal, &action, old) == 0;
}

// Catches every end signal, keeping what each did before in `old` when given.
bool InstallAll(std::array<struct sigaction, EndSignals::kCount>* old)
{
    bool all = true;
    for (size_t i = 0; i < kSignals.size(); ++i)
        all = Install(kSignals[i].number, old ? &(*old)[i] : nullptr) && all;
    return all;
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
    // Set before the handlers go in, since the handler writes to it.
    g_pipe = m_write.Get();
    m_armed = InstallAll(&m_old);
}

EndSignals::~EndSignals()
{
    if (m_thread.joinable()) {
        const char byte = 1;
        (void)!write(m_stopWrite.Get(), &byte, 1);
        m_thread.join();
    }
    // Without a pipe no handler was installed, and m_old holds nothing to restore.
    if (!m_write.IsOpen())
        return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i].number, &m_old[i], nullptr);
    g_pipe = -1;
}

bool EndSignals::Take()
{
    bool any = false;
    std::array<char, 16> buffer {};
    // The pipe does not block, so the read that finds it empty fails and ends the loop; several
    // waiting bytes count as one request.
    while (m_read.IsOpen() && read(m_read.Get(), buffer.data(), buffer.size()) > 0)
        any = true;
    return any;
}

void EndSignals::Rearm()
{
    if (m_write.IsOpen())
        m_armed = InstallAll(nullptr);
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
        // Looked at before the signal pipe, so no callback starts once the stop byte is seen.
        if (fds[1].revents)
            return;
        if (Take())
            m_onSignal();
    }
}

} // namespace platform
