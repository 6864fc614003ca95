#pragma once
// Hooks: procedures a task (or, with no task, the whole desktop) puts in front of message
// handling. The newest hook of a kind is called first and passes on with CallNextHookEx.

#include "platform/Messages.h"

using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

constexpr int WH_MSGFILTER = -1;
constexpr int WH_JOURNALRECORD = 0;
constexpr int WH_JOURNALPLAYBACK = 1;
constexpr int WH_KEYBOARD = 2;
constexpr int WH_GETMESSAGE = 3;
constexpr int WH_CALLWNDPROC = 4;
constexpr int WH_CBT = 5;
constexpr int WH_SYSMSGFILTER = 6;
constexpr int WH_MOUSE = 7;
constexpr int WH_HARDWARE = 8;
constexpr int WH_DEBUG = 9;
constexpr int WH_SHELL = 10;

constexpr int HC_ACTION = 0;
constexpr int HC_GETNEXT = 1;
constexpr int HC_SKIP = 2;
constexpr int HC_NOREMOVE = 3;
constexpr int HC_NOREM = HC_NOREMOVE;

// Where a WH_MSGFILTER hook is called from (its code).
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MESSAGEBOX = 1;
constexpr int MSGF_MENU = 2;
constexpr int MSGF_MOVE = 3;
constexpr int MSGF_SIZE = 4;
constexpr int MSGF_SCROLLBAR = 5;
constexpr int MSGF_NEXTWINDOW = 6;
constexpr int MSGF_MAINLOOP = 8;
constexpr int MSGF_USER = 4096;

// What a WH_CALLWNDPROC hook gets through lParam, in the original's field order. wParam is nonzero
// when the message comes from the task that handles it.
struct CWPSTRUCT {
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd;
};

// Hooks of the kinds WH_MSGFILTER, WH_SYSMSGFILTER, WH_KEYBOARD, WH_GETMESSAGE and WH_CALLWNDPROC
// are called; 0 for the other kinds. A null task hooks every task.
//  - WH_KEYBOARD: (HC_ACTION or HC_NOREMOVE, virtual key, key data) as a task takes a key message;
//    a nonzero answer throws the message away.
//  - WH_GETMESSAGE: (HC_ACTION, PM_REMOVE or PM_NOREMOVE, MSG*) for each message GetMessage and
//    PeekMessage return; the hook may change it.
//  - WH_CALLWNDPROC: (HC_ACTION, same task, CWPSTRUCT*) before every sent message reaches its window.
//  - WH_MSGFILTER: (MSGF_..., 0, MSG*) from the modal loops through CallMsgFilter.
[[nodiscard]] HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE instance, HTASK task);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Offers a message of a modal loop to the WH_SYSMSGFILTER and WH_MSGFILTER hooks; TRUE when one
// took it.
BOOL CallMsgFilter(MSG* msg, int code);
