#pragma once
// The per-user local socket through which a program started from the shell joins the desktop that
// is already running. Its folder is private to the user, and the peer's user is checked on accept.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace platform {

class SessionSocket {
public:
    using Handler = std::function<void(const std::string& commandLine)>;

    // Sends the command line to a running desktop; false when none answers.
    [[nodiscard]] static bool HandOver(const std::string& commandLine);

    // Listens for hand-overs; each command line goes to `handler` on the listening thread.
    [[nodiscard]] bool Listen(Handler handler);
    void Stop();
    ~SessionSocket();

private:
    static std::optional<std::string> SocketPath();
    void AcceptLoop();

    int m_fd = -1;
    std::string m_path;
    std::atomic<bool> m_stop { false };
    Handler m_handler;
    std::thread m_thread;
};

} // namespace platform
