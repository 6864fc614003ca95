#include "kernel/SessionSocket.h"

#include "kernel/files/HomeDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kMaxCommandLine = 4096;
// Connections beyond these are closed at once rather than left to fill the listening queue.
constexpr size_t kMaxClients = 16;
constexpr char kAnswer[] = "OK\n";

// A folder only this user can enter; refused when it is someone else's or open to others.
bool PrivateFolder(const std::string& dir)
{
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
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
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

int Connect(const std::string& path)
{
    sockaddr_un address;
    if (!MakeAddress(path, address))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::optional<std::string> SessionSocket::SocketPath()
{
    std::string dir;
    if (const char* over = std::getenv("QOR_SESSION_DIR"); over && *over) {
        dir = over;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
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
    return dir + "/desktop.sock";
}

SessionSocket::SessionSocket(std::chrono::milliseconds lineDeadline)
    : m_lineDeadline(lineDeadline)
{
}

bool SessionSocket::HandOver(const std::string& commandLine)
{
    auto path = SocketPath();
    if (!path)
        return false;
    UniqueFd fd(Connect(*path));
    if (!fd.IsOpen())
        return false;
    bool sent = SendAll(fd.Get(), commandLine.data(), commandLine.size());
    shutdown(fd.Get(), SHUT_WR);
    char reply[4] = {};
    return sent && read(fd.Get(), reply, sizeof reply) > 0 && reply[0] == kAnswer[0];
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
    unlink(path->c_str()); // a desktop that answers was asked first; what is left is stale
    if (bind(m_listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener.Get(), 4) != 0) {
        (void)m_listener.Close();
        return false;
    }
    chmod(path->c_str(), 0600);
    m_path = *path;
    m_handler = std::move(handler);
    m_thread = std::thread([this] { AcceptLoop(); });
    return true;
}

int SessionSocket::PollTimeout() const
{
    if (m_clients.empty())
        return -1;
    auto first = std::min_element(m_clients.begin(), m_clients.end(),
        [](const Client& a, const Client& b) { return a.deadline < b.deadline; })->deadline;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void SessionSocket::AcceptLoop()
{
    std::vector<pollfd> polled;
    while (!m_stop) {
        polled.assign({ { m_listener.Get(), POLLIN, 0 }, { m_wakeRead.Get(), POLLIN, 0 } });
        for (const Client& client : m_clients)
            polled.push_back({ client.fd.Get(), POLLIN, 0 });
        if (poll(polled.data(), polled.size(), PollTimeout()) < 0 && errno != EINTR)
            break;
        // What clients sent is taken before their deadlines are looked at, so time spent in the
        // handler never costs a client that sent its line meanwhile.
        std::vector<Client> waiting;
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < m_clients.size(); ++i) {
            Client& client = m_clients[i];
            bool keep = (polled[i + 2].revents == 0 || Serve(client)) && client.deadline > now;
            if (keep)
                waiting.push_back(std::move(client));
        }
        m_clients = std::move(waiting);
        if ((polled[0].revents & POLLIN) != 0)
            Accept();
    }
}

void SessionSocket::Accept()
{
    UniqueFd client(accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!client.IsOpen() || m_clients.size() >= kMaxClients)
        return;
    ucred peer {};
    socklen_t length = sizeof peer;
    if (getsockopt(client.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid())
        return;
    m_clients.push_back({ std::move(client), {}, std::chrono::steady_clock::now() + m_lineDeadline });
}

bool SessionSocket::Serve(Client& client)
{
    char buffer[512];
    for (;;) {
        ssize_t n = read(client.fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        if (n > 0) {
            client.line.append(buffer, static_cast<size_t>(n));
            if (client.line.size() > kMaxCommandLine)
                return false;
            continue;
        }
        // The client has sent all it will: a command line gets its answer, even if nobody reads it.
        if (client.line.empty())
            return false;
        (void)SendAll(client.fd.Get(), kAnswer, sizeof kAnswer - 1);
        (void)client.fd.Close();
        m_handler(client.line);
        return false;
    }
}

void SessionSocket::Stop()
{
    m_stop = true;
    if (m_wakeWrite.IsOpen())
        [[maybe_unused]] ssize_t woken = write(m_wakeWrite.Get(), "x", 1);
    if (m_thread.joinable())
        m_thread.join();
    m_clients.clear();
    if (m_listener.IsOpen()) {
        (void)m_listener.Close();
        unlink(m_path.c_str());
    }
}

SessionSocket::~SessionSocket() { Stop(); }

} // namespace platform
