#pragma once
// One task of the desktop: a program instance's thread, or a thread that joined the desktop to
// call into it (the shell, a test). It owns its message queue.

#include "kernel/Scheduler.h"
#include "platform/Messages.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct Instance;
class Task;

// A message sent from one task to a window of another, waiting for its result.
struct SendRecord {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    Task* sender = nullptr;
    LRESULT result = 0;
    bool replied = false;
};

class Task {
public:
    Task(HTASK handle, std::string name) : m_handle(handle), m_name(std::move(name)), m_runner(m_name.c_str()) { }

    HTASK Handle() const { return m_handle; }
    // Unique in the process, where handle values come back: marks what the task owns.
    uint64_t Serial() const { return m_serial; }
    const std::string& Name() const { return m_name; }
    Runner& GetRunner() { return m_runner; }

    // Queue state; touched only by the baton holder.
    std::deque<MSG> posted;
    size_t queueLimit = 8;
    std::deque<SendRecord*> incomingSends;
    // Sends being handled, innermost last. An entry turns null once replied: the record lives on
    // the sender's stack, and the sender may already have gone on.
    std::vector<SendRecord*> handling;
    bool quitPosted = false;
    int quitCode = 0;
    DWORD lastMessageTime = 0;

    // Life cycle.
    Instance* instance = nullptr;
    std::vector<HINSTANCE> imports; // libraries loaded for the program before its WinMain
    std::vector<HINSTANCE> libraries; // its own LoadLibrary calls not yet freed, one entry each
    std::string commandLine;
    int showCommand = 0;
    unsigned idleWaits = 0;
    std::vector<Task*> idleWatchers; // WinExec callers waiting for the first idle wait
    bool started = false;
    bool ended = false;
    bool killed = false; // ended where it stood, by another task
    bool finished = false; // ended, and nothing the desktop or its thread does uses this record again
    int exitCode = 0;
    uint64_t lastEmptyPeekProgress = ~uint64_t(0);
    std::thread thread;

private:
    static uint64_t NextSerial()
    {
        static std::atomic<uint64_t> last { 0 };
        return ++last;
    }

    HTASK m_handle;
    uint64_t m_serial = NextSerial();
    std::string m_name;
    Runner m_runner;
};

} // namespace platform
