#pragma once
// The installed hooks, newest first per kind. A hook of a task sees that task's events only; a
// hook without a task sees every task's.

#include "platform/Hooks.h"

#include <vector>

namespace platform {

class Task;

class HookTable {
public:
    [[nodiscard]] HHOOK Add(int kind, HOOKPROC proc, Task* task);
    bool Remove(HHOOK hook);
    void RemoveTaskHooks(const Task& task);
    ~HookTable();

    // Calls the first hook of the kind that applies to the calling task; 0 when there is none.
    LRESULT Call(int kind, int code, WPARAM wParam, LPARAM lParam);
    // Calls the hook after `hook` in its chain that applies to the calling task; 0 at the end.
    LRESULT CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] bool Any(int kind) const;

private:
    struct Hook {
        HHOOK handle;
        int kind = 0;
        HOOKPROC proc = nullptr;
        Task* task = nullptr;
    };

    LRESULT CallFrom(size_t index, int kind, int code, WPARAM wParam, LPARAM lParam);

    std::vector<Hook> m_hooks; // newest first
};

} // namespace platform
