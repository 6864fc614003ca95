/*
 * Passes a command line from a new launch to the running desktop over a Unix stream socket in the
 * session folder. The client sends its line, closes its sending side to mark the end, and reads
 * one short answer. On the desktop's side the accept thread gathers lines in m_clients and moves
 * each complete one to m_launches, from which the launch thread calls the handler and replies.
 * m_launchMutex guards that queue, while m_clients is the accept thread's until Stop has joined
 * it. m_stop is never cleared, so an object listens for one run only.
 */
#include "kernel/SessionSocket.h"

#include "kernel/SessionFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// Connections beyond these, reading or waiting to be started, are closed at once rather than left
// to fill the listening queue; their launchers try again.
constexpr size_t kMaxClients = 16;
// Both ends compare these texts exactly. They travel without their terminating zero, hence the
// "sizeof - 1" where they are sent.
constexpr char kStarted[] = "OK\n";
constexpr char kNotStarted[] = "NO\n";
constexpr char kEnding[] = "END\n";

std::optional<std::string> SocketPath()
{
    std::optional<std::string> folder = SessionFolder();
    if (!folder)
        return std::nullopt;
    return *folder + "/desktop.sock";
}

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero too, so one that exactly fills sun_path is
    // refused rather than cut short.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Writing to a peer that has gone must not raise SIGPIPE, which would end the whole desktop.
bool SendAll(int fd, const char* bytes, size_t size)
{
    while (size > 0) {
        ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        // A send may take only part of the bytes; the loop goes on with the rest.
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// Connecting and sending give up after `sendDeadline`, waiting for the answer after `answerDeadline`.
UniqueFd Connect(
    const std::string& path, std::chrono::milliseconds sendDeadline, std::chrono::milliseconds answerDeadline)
{
    sockaddr_un address;
    if (!MakeAddress(path, address))
        return {};
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen())
        return {};
    auto limit = [&](int option, std::chrono::milliseconds deadline) {
        // A zero time would mean no limit at all.
        const auto us = std::max<int64_t>(std::chrono::microseconds(deadline).count(), 1000);
        // Splits the time into whole seconds and the remainder: 2500 ms is 2,500,000 us, which
        // gives 2 s and 500,000 us.
        timeval time { static_cast<time_t>(us / 1'000'000), static_cast<suseconds_t>(us % 1'000'000) };
        return setsockopt(fd.Get(), SOL_SOCKET, option, &time, sizeof time) == 0;
    };
    // Set before connect, because the send limit also bounds a connect that waits on a full
    // listening queue.
    if (!limit(SO_SNDTIMEO, sendDeadline) || !limit(SO_RCVTIMEO, answerDeadline))
        return {};
    if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return {};
    return fd;
}

std::string_view AnswerText(SessionSocket::Answer answer)
{
    switch (answer) {
    case SessionSocket::Answer::Started:
        return kStarted;
    case SessionSocket::Answer::NotStarted:
        return kNotStarted;
    case SessionSocket::Answer::Ending:
    case SessionSocket::Answer::Busy:
    case SessionSocket::Answer::None:
        break;
    }
    // A handler result other than Started or NotStarted goes out as END, which the launcher reads
    // as Ending and answers by trying again.
    return kEnding;
}

// A client that has closed its end no longer waits for its program.
bool PeerGone(int fd)
{
    // No events are asked for, as poll reports hang-up and errors regardless. A client that has
    // only shut down its sending side does not show POLLHUP, so one still waiting for its answer
    // is not taken for gone.
    pollfd state { fd, 0, 0 };
    return poll(&state, 1, 0) != 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

SessionSocket::SessionSocket(std::chrono::milliseconds lineDeadline)
    : m_lineDeadline(lineDeadline)
{
}

SessionSocket::Answer SessionSocket::HandOver(const std::string& commandLine, std::chrono::milliseconds answerDeadline)
{
    auto path = SocketPath();
    if (!path)
        return Answer::None;
    UniqueFd fd = Connect(*path, kLineDeadline, answerDeadline);
    if (!fd.IsOpen())
        return Answer::None;
    if (!SendAll(fd.Get(), commandLine.data(), commandLine.size()))
        return Answer::None;
    // The protocol has no length or end mark: this makes the desktop's read return 0, which is how
    // Serve knows the line is complete. Without it the desktop would wait until the line's
    // deadline.
    shutdown(fd.Get(), SHUT_WR);
    char reply[8] = {};
    ssize_t got = 0;
    do
        got = read(fd.Get(), reply, sizeof reply - 1);
    while (got < 0 && errno == EINTR);
    // By now the whole line has been sent, so running out of time here means Busy and not None.
    if (got < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? Answer::Busy : Answer::None;
    const std::string_view answer(reply, static_cast<size_t>(got));
    if (answer == kStarted)
        return Answer::Started;
    if (answer == kNotStarted)
        return Answer::NotStarted;
    if (answer == kEnding)
        return Answer::Ending;
    // Reached also when the desktop closed the connection without a word (got is 0), as Accept
    // does when it has too many clients.
    return Answer::None;
}

bool SessionSocket::Listen(Handler handler)
{
    auto path = SocketPath();
    if (!path)
        return false;
    sockaddr_un address;
    if (!MakeAddress(*path, address))
        return false;
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_wakeRead = UniqueFd(wake[0]);
    m_wakeWrite = UniqueFd(wake[1]);
    m_listener = UniqueFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!m_listener.IsOpen())
        return false;
    // bind fails when the name exists, even if no process listens on it any more. Removing it is
    // right only because the caller holds the session lock.
    unlink(path->c_str());
    if (bind(m_listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener.Get(), 4) != 0) {
        (void)m_listener.Close();
        return false;
    }
    chmod(path->c_str(), 0600);
    m_path = *path;
    // The path and handler are in place before the threads start, since the launch thread reads
    // m_handler without a lock.
    m_handler = std::move(handler);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    m_launchThread = std::thread([this] { LaunchLoop(); });
    return true;
}

int SessionSocket::PollTimeout() const
{
    if (m_clients.empty())
        return -1;
    auto first = std::min_element(m_clients.begin(), m_clients.end(),
        [](const Client& a, const Client& b) { return a.deadline < b.deadline; })->deadline;
    // Rounded up, so that 0.4 ms left becomes 1 and not 0; rounding down would make the loop spin
    // through zero waits until the deadline passed. A deadline already past gives 0.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void SessionSocket::AcceptLoop()
{
    std::vector<pollfd> polled;
    while (!m_stop) {
        // The listener and the wake pipe take the first two places, so client i is found at i + 2.
        // The list is rebuilt each round because m_clients changes.
        polled.assign({ { m_listener.Get(), POLLIN, 0 }, { m_wakeRead.Get(), POLLIN, 0 } });
        for (const Client& client : m_clients)
            polled.push_back({ client.fd.Get(), POLLIN, 0 });
        if (poll(polled.data(), polled.size(), PollTimeout()) < 0 && errno != EINTR)
            break;
        // What clients sent is taken before their deadlines are looked at, so a client that sent
        // its line just in time is served.
        std::vector<Client> waiting;
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < m_clients.size(); ++i) {
            Client& client = m_clients[i];
            // Serve comes first and may move the client into the launch queue. It then returns
            // false, so the emptied client's deadline is not looked at and it is not kept.
            bool keep = (polled[i + 2].revents == 0 || Serve(client)) && client.deadline > now;
            if (keep)
                waiting.push_back(std::move(client));
        }
        m_clients = std::move(waiting);
        // New clients are accepted only after the pass above, which relies on m_clients still
        // matching the polled list.
        if ((polled[0].revents & POLLIN) != 0)
            Accept();
    }
}

size_t SessionSocket::QueuedLaunches()
{
    std::lock_guard lock(m_launchMutex);
    return m_launches.size();
}

void SessionSocket::Accept()
{
    UniqueFd client(accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    // Returning lets the new descriptor go out of scope. The launch whose handler is running has
    // left the queue and is not counted here.
    if (!client.IsOpen() || m_clients.size() + QueuedLaunches() >= kMaxClients)
        return;
    ucred peer {};
    socklen_t length = sizeof peer;
    if (getsockopt(client.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid())
        return;
    // The deadline covers the whole line and is not moved by later bytes, so a client sending one
    // byte at a time cannot stay longer.
    m_clients.push_back({ std::move(client), {}, std::chrono::steady_clock::now() + m_lineDeadline });
}

bool SessionSocket::Serve(Client& client)
{
    char buffer[512];
    for (;;) {
        ssize_t n = read(client.fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing more to read for now keeps the client for the next round; any other error drops
        // it.
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        if (n > 0) {
            client.line.append(buffer, static_cast<size_t>(n));
            // Checked after each piece, so the line never grows more than one buffer past the
            // limit. A line of exactly 4096 bytes is accepted.
            if (client.line.size() > kMaxCommandLine) {
                (void)SendAll(client.fd.Get(), kNotStarted, sizeof kNotStarted - 1);
                return false;
            }
            continue;
        }
        // The client has sent all it will: its command line waits for the launch thread.
        if (client.line.empty())
            return false;
        std::lock_guard lock(m_launchMutex);
        m_launches.push_back(std::move(client));
        m_launchWake.notify_one();
        return false;
    }
}

void SessionSocket::LaunchLoop()
{
    for (;;) {
        Client launch;
        {
            std::unique_lock lock(m_launchMutex);
            // The condition is tested before sleeping, so a launch queued while the handler was
            // running is not missed.
            m_launchWake.wait(lock, [&] { return m_stop || !m_launches.empty(); });
            // Launches still queued are left in place for Stop to answer.
            if (m_stop)
                return;
            launch = std::move(m_launches.front());
            m_launches.pop_front();
        }
        if (PeerGone(launch.fd.Get()))
            continue;
        // The mutex is free while the handler runs, so the accept thread can go on queueing and
        // Stop can set m_stop.
        const std::string_view answer = AnswerText(m_handler(launch.line));
        (void)SendAll(launch.fd.Get(), answer.data(), answer.size());
    }
}

void SessionSocket::Stop()
{
    {
        std::lock_guard lock(m_launchMutex);
        // Set under the mutex, so it cannot fall between the launch thread's test and its sleep,
        // where the notification would be lost.
        m_stop = true;
    }
    m_launchWake.notify_all();
    // Wakes the accept thread from poll, which may have no time limit. The byte is written after
    // m_stop is set, so the woken loop sees it and ends.
    if (m_wakeWrite.IsOpen())
        [[maybe_unused]] ssize_t woken = write(m_wakeWrite.Get(), "x", 1);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    // Waits for a running handler to return. Calling Stop from the handler would make this thread
    // join itself.
    if (m_launchThread.joinable())
        m_launchThread.join();
    // With both threads joined, the client list and the queue can be used here without the mutex.
    m_clients.clear();
    // Their launchers try again, and start the next desktop once this one has let go of the lock.
    for (Client& launch : m_launches)
        (void)SendAll(launch.fd.Get(), kEnding, sizeof kEnding - 1);
    m_launches.clear();
    // The name is removed only when this object was listening, so one whose Listen failed leaves
    // the path alone, and the destructor can follow an earlier Stop.
    if (m_listener.IsOpen()) {
        (void)m_listener.Close();
        unlink(m_path.c_str());
    }
}

SessionSocket::~SessionSocket() { Stop(); }

} // namespace platform
