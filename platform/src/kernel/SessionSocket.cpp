#include "kernel/SessionSocket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kMaxCommandLine = 4096;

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
    if (const char* over = std::getenv("QOR_SESSION_DIR"); over && *over)
        dir = over;
    else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        dir = std::string(runtime) + "/qorsuite";
    else
        dir = "/tmp/qorsuite-" + std::to_string(getuid());
    if (!PrivateFolder(dir))
        return std::nullopt;
    return dir + "/desktop.sock";
}

bool SessionSocket::HandOver(const std::string& commandLine)
{
    auto path = SocketPath();
    if (!path)
        return false;
    int fd = Connect(*path);
    if (fd < 0)
        return false;
    bool sent = write(fd, commandLine.data(), commandLine.size()) == static_cast<ssize_t>(commandLine.size());
    shutdown(fd, SHUT_WR);
    char reply[4] = {};
    bool accepted = sent && read(fd, reply, sizeof reply) > 0 && reply[0] == 'O';
    close(fd);
    return accepted;
}

bool SessionSocket::Listen(Handler handler)
{
    auto path = SocketPath();
    if (!path)
        return false;
    sockaddr_un address;
    if (!MakeAddress(*path, address))
        return false;
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    unlink(path->c_str()); // a desktop that answers was asked first; what is left is stale
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_fd, 4) != 0) {
        close(m_fd);
        m_fd = -1;
        return false;
    }
    chmod(path->c_str(), 0600);
    m_path = *path;
    m_handler = std::move(handler);
    m_thread = std::thread([this] { AcceptLoop(); });
    return true;
}

void SessionSocket::AcceptLoop()
{
    while (!m_stop) {
        pollfd p { m_fd, POLLIN, 0 };
        if (poll(&p, 1, 100) <= 0)
            continue;
        int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ucred peer {};
        socklen_t length = sizeof peer;
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
            close(client);
            continue;
        }
        std::string line;
        char buffer[512];
        ssize_t n;
        while (line.size() <= kMaxCommandLine && (n = read(client, buffer, sizeof buffer)) > 0)
            line.append(buffer, static_cast<size_t>(n));
        if (line.size() <= kMaxCommandLine && !line.empty()) {
            [[maybe_unused]] ssize_t w = write(client, "OK\n", 3);
            close(client);
            m_handler(line);
        } else {
            close(client);
        }
    }
}

void SessionSocket::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_path.c_str());
        m_fd = -1;
    }
}

SessionSocket::~SessionSocket() { Stop(); }

} // namespace platform
