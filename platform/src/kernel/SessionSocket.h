#pragma once
// The per-user local socket through which a program started from the shell joins the desktop that
// is already running. Its folder is private to the user, and the peer's user is checked on accept.
//
// One thread serves every connection at once without blocking on any of them, so a client that is
// slow, silent or gone never holds up another launch or the desktop's end.

#include "kernel/files/UniqueFd.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class SessionSocket {
public:
    using Handler = std::function<void(const std::string& commandLine)>;

    // How long a connection may take to send its whole command line before it is dropped.
    static constexpr std::chrono::milliseconds kLineDeadline { 2000 };

    explicit SessionSocket(std::chrono::milliseconds lineDeadline = kLineDeadline);
    ~SessionSocket();
    SessionSocket(const SessionSocket&) = delete;
    SessionSocket& operator=(const SessionSocket&) = delete;

    // Sends the command line to a running desktop; false when none answers.
    [[nodiscard]] static bool HandOver(const std::string& commandLine);

    // Listens for hand-overs; each command line goes to `handler` on the listening thread.
    [[nodiscard]] bool Listen(Handler handler);
    void Stop();

private:
    // A connection whose command line is still coming in.
    struct Client {
        UniqueFd fd;
        std::string line;
        std::chrono::steady_clock::time_point deadline;
    };

    static std::optional<std::string> SocketPath();
    void AcceptLoop();
    void Accept();
    // Takes what the client has sent; false once it is done with (answered or dropped).
    bool Serve(Client& client);
    // Milliseconds until the first deadline, for poll; -1 when no client waits.
    [[nodiscard]] int PollTimeout() const;

    std::chrono::milliseconds m_lineDeadline;
    UniqueFd m_listener;
    UniqueFd m_wakeRead; // Stop writes a byte to wake the loop
    UniqueFd m_wakeWrite;
    std::string m_path;
    std::atomic<bool> m_stop { false };
    Handler m_handler;
    std::vector<Client> m_clients;
    std::thread m_thread;
};

} // namespace platform
