// The hook calls of the programs' API.

#include "platform/Hooks.h"
#include "user/CurrentWindows.h"

using namespace platform;

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, HTASK task)
{
    Desktop* d = Desktop::Current();
    // A null target makes the hook apply to every task, so a task handle that is not found is
    // refused; going on with null would widen the hook to all tasks.
    Task* target = task ? d->FindTask(task) : nullptr;
    if (task && !target)
        return HHOOK();
    return d->Windows().Hooks().Add(kind, proc, target);
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    return CurrentWindows().Hooks().Remove(hook);
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    return CurrentWindows().Hooks().CallNext(hook, code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int code)
{
    HookTable& hooks = CurrentWindows().Hooks();
    LPARAM lParam = reinterpret_cast<LPARAM>(msg);
    // A nonzero answer from a WH_SYSMSGFILTER hook settles the matter, and the WH_MSGFILTER hooks
    // are then not asked.
    if (hooks.Call(WH_SYSMSGFILTER, code, 0, lParam))
        return TRUE;
    return hooks.Call(WH_MSGFILTER, code, 0, lParam) ? TRUE : FALSE;
}
