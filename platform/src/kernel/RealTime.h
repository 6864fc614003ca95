#pragma once
// Real-time scheduling for the threads that stand for the original's interrupts (the interrupt
// thread, the MIDI input readers) and for the audio callbacks: SCHED_FIFO at a modest priority where
// the system grants it, directly (root, an rtprio limit) or through the desktop's real-time broker
// over D-Bus. Every other thread of the desktop keeps ordinary scheduling. Where the system refuses,
// the thread runs on as it was and the refusal is said once on stderr.

#include <atomic>
#include <cstdio>
#include <string>
#include <sys/types.h>

namespace platform {

enum class RealTimeRole {
    Interrupt, // the interrupt thread and the MIDI input readers
    Audio, // the audio callbacks: a late buffer is heard, a late tick is not (output is stamped)
};

class RealTime {
public:
    // The calls that change a thread's scheduling: the machine's, or scripted under test.
    class System {
    public:
        virtual ~System() = default;
        // 0, or the errno of the refusal. Threads the given thread starts get ordinary scheduling.
        [[nodiscard]] virtual int SetFifo(pid_t thread, int priority) = 0;
        virtual void SetOrdinary(pid_t thread) = 0;
        // Empty when the desktop's real-time broker granted the priority (or one below), else why not.
        [[nodiscard]] virtual std::string AskBroker(pid_t thread, int priority) = 0;
    };

    static constexpr int kInterruptPriority = 10;
    static constexpr int kAudioPriority = 11;

    RealTime(System& system, std::FILE* complaints);

    // The process's own, on the machine's calls.
    static RealTime& Process();

    // Asks for the calling thread; true when granted.
    bool Request(RealTimeRole role);
    // The process's request, made the first time a thread started by someone else (a library's
    // audio thread) calls back.
    static void RequestOnceForCallingThread(RealTimeRole role);

    // Priority inheritance for the CPU baton: while the interrupt waits for it, the thread holding it
    // runs at the interrupt's priority. Only where the system lets this process set priorities
    // itself and the broker was never asked: its grants come with a limit on real-time CPU time
    // without a pause, which a task computing for long would run into and be killed by.
    [[nodiscard]] bool Lend(pid_t thread);
    void EndLoan(pid_t thread);

private:
    System& m_system;
    std::FILE* m_complaints;
    std::atomic<bool> m_direct { false }; // a direct request was granted
    std::atomic<bool> m_brokerAsked { false }; // the broker may have limited real-time CPU time
    std::atomic<bool> m_refusalSaid { false };
};

// The calling thread's Linux thread id.
[[nodiscard]] pid_t CurrentThreadId();

} // namespace platform
