#pragma once
// The per-user local socket through which a program started from the shell joins the desktop that
// is already running. Its folder is private to the user, and the peer's user is checked on accept.
//
// One thread serves every connection at once without blocking on any of them, so a client that is
// slow, silent or gone never holds up another launch or the desktop's end. The programs are started
// on a thread of their own, one after another, and each launch is answered once its program has
// started; a launch whose client gave up waiting meanwhile is not started at all.

#include "kernel/files/UniqueFd.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class SessionSocket {
public:
    // What a hand-over comes to.
    enum class Answer {
        Started,
        NotStarted, // the desktop could not start the program
        Ending, // the desktop is ending and starts nothing more
        Busy, // the desktop took the command line but did not answer in time
        None, // no desktop took the command line
    };
    // Starts the program of one command line and says how that went (Started, NotStarted or Ending).
    using Handler = std::function<Answer(const std::string& commandLine)>;

    static constexpr size_t kMaxCommandLine = 4096;
    // How long a connection may take to send its whole command line before it is dropped.
    static constexpr std::chrono::milliseconds kLineDeadline { 2000 };
    // How long a launch waits for the desktop to start its program.
    static constexpr std::chrono::milliseconds kAnswerDeadline { 20000 };

    explicit SessionSocket(std::chrono::milliseconds lineDeadline = kLineDeadline);
    ~SessionSocket();
    SessionSocket(const SessionSocket&) = delete;
    SessionSocket& operator=(const SessionSocket&) = delete;

    // Sends the command line to the running desktop and waits for its answer.
    [[nodiscard]] static Answer HandOver(
        const std::string& commandLine, std::chrono::milliseconds answerDeadline = kAnswerDeadline);

    // Listens for hand-overs. Only the holder of the session lock listens: whatever socket lies in
    // the way was left by a desktop that has gone.
    [[nodiscard]] bool Listen(Handler handler);
    // Stops listening and answers the launches still waiting that the desktop is ending. Waits for
    // the handler to return, so the caller must not hold anything the handler waits for.
    void Stop();

private:
    // A connection whose command line is still coming in, or waits to be started.
    struct Client {
        UniqueFd fd;
        std::string line;
        std::chrono::steady_clock::time_point deadline;
    };

    void AcceptLoop();
    void Accept();
    // Takes what the client has sent; false once it is done with (queued or dropped).
    bool Serve(Client& client);
    // Milliseconds until the first deadline, for poll; -1 when no client waits.
    [[nodiscard]] int PollTimeout() const;
    void LaunchLoop();
    [[nodiscard]] size_t QueuedLaunches();

    std::chrono::milliseconds m_lineDeadline;
    UniqueFd m_listener;
    UniqueFd m_wakeRead; // Stop writes a byte to wake the loop
    UniqueFd m_wakeWrite;
    std::string m_path;
    std::atomic<bool> m_stop { false };
    Handler m_handler;
    std::vector<Client> m_clients; // the accept thread's own
    std::mutex m_launchMutex;
    std::condition_variable m_launchWake;
    std::deque<Client> m_launches;
    std::thread m_acceptThread;
    std::thread m_launchThread;
};

} // namespace platform
