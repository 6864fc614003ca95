// The task, module and clock calls of the programs' API.

#include "kernel/Desktop.h"
#include "kernel/ModuleResourceSource.h"
#include "platform/AllocationFaults.h"
#include "platform/Drives.h"
#include "platform/Tasks.h"

#include <cassert>
#include <cstring>

using namespace platform;

namespace platform {

// Unlike the lookups below, this never fails: an instance that matches no module, a null one, or a
// call made while no desktop is current comes back as a module handle of the same value.
HMODULE ModuleOfInstance(HINSTANCE instance)
{
    Desktop* d = Desktop::Current();
    Module* module = d && instance ? d->Modules().FindByHandle(instance) : nullptr;
    return module ? module->handle : HMODULE(instance.value);
}

// Empty when there is no current desktop or no module for the instance. The span only views the
// bytes, so it must not outlive whatever holds them.
std::span<const uint8_t> ModuleResourcesOf(HINSTANCE instance)
{
    Desktop* d = Desktop::Current();
    Module* module = d ? d->Modules().FindByHandle(instance) : nullptr;
    return module ? module->Resources() : std::span<const uint8_t>();
}

std::optional<std::vector<uint8_t>> ModuleResourcesOfFile(LPCSTR fileName)
{
    Desktop* d = Desktop::Current();
    return d ? d->Modules().ResourcesOfFile(fileName) : std::nullopt;
}

} // namespace platform

HINSTANCE LoadLibrary(LPCSTR name)
{
    return Desktop::Running().LoadLibraryForTask(name);
}

void FreeLibrary(HINSTANCE module)
{
    Desktop::Running().FreeLibraryForTask(module);
}

HMODULE GetModuleHandle(LPCSTR name)
{
    Module* module = Desktop::Running().Modules().Find(name, false);
    return module ? module->handle : HMODULE();
}

int GetModuleUsage(HINSTANCE handle)
{
    Module* module = Desktop::Running().Modules().FindByHandle(handle);
    if (!module)
        return 0;
    // A library reports its stored count, while a program is counted by its instances. Those with
    // a null handle are left out, so three entries of which one has no handle give 2.
    if (!module->isProgram)
        return module->usage;
    int running = 0;
    for (const auto& i : module->instances)
        running += i->handle ? 1 : 0;
    return running;
}

int GetModuleFileName(HINSTANCE handle, LPSTR buffer, int size)
{
    Desktop& d = Desktop::Running();
    Module* module = d.Modules().FindByHandle(handle);
    if (!module || !buffer || size <= 0)
        return 0;
    char folder[256];
    if (!HostPathToDos(d.Modules().Directory(), folder, sizeof folder))
        return 0;
    std::string path = std::string(folder) + "\\" + module->fileName;
    // The path is never cut short: one of 12 characters needs a size of at least 13 for its
    // terminator, and with less the buffer stays untouched and the result is 0.
    if (path.size() + 1 > static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR nameOrOrdinal)
{
    return Desktop::Running().Modules().ProcAddress(module, nameOrOrdinal);
}

// The procedure serves as its own instance thunk, which is why FreeProcInstance has nothing to
// release. Null comes back for a null procedure or when a failure is being simulated.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE)
{
    return platform::ShouldFailProcInstance() ? nullptr : proc;
}

void FreeProcInstance(FARPROC) { }

UINT WinExec(LPCSTR commandLine, UINT showCommand)
{
    return Desktop::Running().Exec(commandLine, showCommand);
}

HTASK GetCurrentTask()
{
    Task* task = CurrentTask();
    return task ? task->Handle() : HTASK();
}

BOOL TerminateApp(HTASK task)
{
    Desktop& d = Desktop::Running();
    Task* victim = d.FindTask(task);
    return victim && d.Kill(*victim);
}

BOOL IsTask(HTASK task)
{
    return Desktop::Running().FindTask(task) != nullptr;
}

BOOL Yield()
{
    Desktop& d = Desktop::Running();
    Task* self = CurrentTask();
    assert(self);
    // Sends waiting for this task are handled while it still has its turn, before the scheduler
    // may pass control on.
    d.ProcessIncomingSends(*self);
    d.Sched().Yield(self->GetRunner());
    return TRUE;
}

// Wraps to 0 after 2^32 ms, about 49.7 days, so callers should compare differences.
DWORD GetTickCount()
{
    return Desktop::Running().Clock().Now32();
}

DWORD GetCurrentTime()
{
    return GetTickCount();
}
