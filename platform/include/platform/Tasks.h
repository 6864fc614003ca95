#pragma once
// Tasks, modules and libraries of the desktop, and its one clock.

#include "platform/Messages.h"

// Exported from a module so that the desktop finds it; ordinals through QOR_EXPORTS below.
#define QOR_PUBLIC extern "C" __attribute__((visibility("default")))

struct ModuleExport {
    WORD ordinal;
    const char* name; // null when the entry is reachable by ordinal only
    const void* address;
};

// The export table of a module: QOR_EXPORTS({1, "NAME", (const void*)&Fn}, {2, nullptr, &data}, ...)
#define QOR_EXPORTS(...)                                                                                             \
    QOR_PUBLIC const ModuleExport qor_module_exports[] = { __VA_ARGS__, { 0, nullptr, nullptr } }

// Which of its exports a module offers now: GetProcAddress by name finds only those it accepts.
#define QOR_EXPORT_FILTER(fn)                                                                                        \
    QOR_PUBLIC bool qor_module_export_filter(const char* name) { return fn(name); }

// Libraries a program module needs loaded (their start routines run) before its WinMain.
#define QOR_IMPORTS(...) QOR_PUBLIC const char* const qor_module_imports[] = { __VA_ARGS__, nullptr }

using WINMAINPROC = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);
using LIBMAINPROC = int (*)(HINSTANCE, WORD, WORD, LPSTR);
using WEPPROC = int (*)(int);
constexpr int WEP_SYSTEM_EXIT = 1;
constexpr int WEP_FREE_DLL = 0;

// Show commands, as WinExec and WinMain pass them.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// Modules and libraries. Names are found as the programs give them: case and extension ignored,
// any DOS path before the file title ignored.
HINSTANCE LoadLibrary(LPCSTR name); // below 32: an error code (2: file not found)
void FreeLibrary(HINSTANCE module);
HMODULE GetModuleHandle(LPCSTR name);
int GetModuleUsage(HINSTANCE module);
int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR nameOrOrdinal);
// Null when the thunk cannot be made.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// Tasks
UINT WinExec(LPCSTR commandLine, UINT showCommand); // below 32: an error code
HTASK GetCurrentTask();
BOOL IsTask(HTASK task);
// Ends another program's task at once, as a task manager's End Task does: none of its code runs
// again (no WM_DESTROY, no device callbacks); its windows, window and multimedia timers, hooks,
// MIDI and wave handles (held notes silenced) and its imported libraries go; a message another task
// sent to it answers 0, and a task waiting for it goes on. FALSE for the calling task, a thread
// that joined the desktop, or no running task.
BOOL TerminateApp(HTASK task);
BOOL Yield();

// The clock. GetTickCount, GetCurrentTime and timeGetTime (Multimedia.h) read the same millisecond
// counter, which wraps at 32 bits. May be called at interrupt time.
DWORD GetTickCount();
DWORD GetCurrentTime();
