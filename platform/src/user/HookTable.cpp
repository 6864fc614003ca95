/*
 * Keeps the installed hooks of all kinds in one list and runs them as chains. Call runs just the
 * first hook that matches; the others get their turn only when a procedure calls CallNext with its
 * own handle, which resumes the search behind that hook. Each hook holds a handle value, given
 * back when the hook is removed, its task's hooks are removed or the table goes.
 */
#include "user/HookTable.h"

#include "kernel/Desktop.h"
#include "kernel/HandleValues.h"

#include <algorithm>

namespace platform {

HookTable::~HookTable()
{
    for (const Hook& h : m_hooks)
        ReleaseHandleValue(h.handle.value);
}

HHOOK HookTable::Add(int kind, HOOKPROC proc, Task* task)
{
    // Hooks of other kinds are refused with a null handle.
    static constexpr int kCalled[] = { WH_MSGFILTER, WH_SYSMSGFILTER, WH_KEYBOARD, WH_GETMESSAGE, WH_CALLWNDPROC };
    if (!proc || std::find(std::begin(kCalled), std::end(kCalled), kind) == std::end(kCalled))
        return HHOOK();
    WORD value = AllocateHandleValue();
    if (!value)
        return HHOOK();
    m_hooks.insert(m_hooks.begin(), Hook { HHOOK(value), kind, proc, task });
    return HHOOK(value);
}

bool HookTable::Remove(HHOOK hook)
{
    auto it = std::find_if(m_hooks.begin(), m_hooks.end(), [&](const Hook& h) { return h.handle == hook; });
    if (!hook || it == m_hooks.end())
        return false;
    m_hooks.erase(it);
    ReleaseHandleValue(hook.value);
    return true;
}

void HookTable::RemoveTaskHooks(const Task& task)
{
    std::erase_if(m_hooks, [&](const Hook& h) {
        if (h.task != &task)
            return false;
        ReleaseHandleValue(h.handle.value);
        return true;
    });
}

LRESULT HookTable::CallFrom(size_t index, int kind, int code, WPARAM wParam, LPARAM lParam)
{
    Task* self = CurrentTask();
    for (; index < m_hooks.size(); ++index) {
        const Hook& h = m_hooks[index];
        // Nothing may touch h after the call, because a change to the list can leave the reference
        // dangling.
        if (h.kind == kind && (!h.task || h.task == self))
            return h.proc(code, wParam, lParam); // the procedure may add or remove hooks
    }
    return 0;
}

LRESULT HookTable::Call(int kind, int code, WPARAM wParam, LPARAM lParam)
{
    return CallFrom(0, kind, code, wParam, lParam);
}

LRESULT HookTable::CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    auto it = std::find_if(m_hooks.begin(), m_hooks.end(), [&](const Hook& h) { return h.handle == hook; });
    if (it == m_hooks.end())
        return 0;
    int kind = it->kind;
    // The search resumes one place further on: for a hook at index 2 it starts at index 3.
    return CallFrom(static_cast<size_t>(it - m_hooks.begin()) + 1, kind, code, wParam, lParam);
}

bool HookTable::Any(int kind) const
{
    // Tasks are not considered, so even when this is true, Call may find no hook for the calling
    // task.
    return std::any_of(m_hooks.begin(), m_hooks.end(), [&](const Hook& h) { return h.kind == kind; });
}

} // namespace platform
