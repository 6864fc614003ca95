// The window and class calls of the programs' API.

#include "platform/Messages.h"
#include "user/TextCopy.h"
#include "user/CurrentWindows.h"

#include <algorithm>
#include <cstring>

using namespace platform;

ATOM RegisterClass(const WNDCLASS* wc)
{
    // Zero, the answer for a null record, is no valid atom.
    return wc ? CurrentWindows().RegisterClass(*wc) : 0;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    return CurrentWindows().UnregisterClass(className, instance);
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc)
{
    WindowClass* cls = CurrentWindows().FindClass(className, instance);
    // A null record fails even when the class exists, so this cannot be used as a bare test for a
    // class.
    if (!cls || !wc)
        return FALSE;
    *wc = cls->info;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    Window* w = CurrentWindows().Find(hwnd);
    // An unknown window leaves the buffer untouched, while a found one ends the text with a NUL,
    // cut short if need be.
    return w ? CopyText(w->cls->className, buffer, size) : 0;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    return CurrentWindows().Create(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    // The plain form is the extended one with no extended style bits, so both take the same path.
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd)
{
    return CurrentWindows().Destroy(hwnd);
}

BOOL IsWindow(HWND hwnd)
{
    Desktop* d = Desktop::Current();
    // Asks for the desktop directly and answers FALSE when there is none, where the other calls
    // here go through CurrentWindows.
    return d && d->Windows().Find(hwnd) != nullptr;
}

HTASK GetWindowTask(HWND hwnd)
{
    Window* w = CurrentWindows().Find(hwnd);
    return w ? w->task->Handle() : HTASK();
}

HWND GetParent(HWND hwnd)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w)
        return HWND();
    // The record's parent of a top-level window is the desktop, which callers do not see here;
    // they get its owner instead, or null if it has none.
    return CurrentWindows().IsTopLevel(*w) ? w->owner : w->parent;
}

LONG_PTR GetWindowLong(HWND hwnd, int offset)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w)
        return 0;
    // The named offsets reach fields of the window record. Any other offset is taken as a position
    // in the window's extra bytes and must leave room for a whole long, or the answer is 0.
    switch (offset) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
        // Goes through the signed 32-bit type, so a style with the top bit set, such as WS_POPUP
        // (0x80000000), comes back negative.
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    default:
        return w->extra.FitsLong(offset) ? w->extra.GetLong(offset) : 0;
    }
}

LONG_PTR SetWindowLong(HWND hwnd, int offset, LONG_PTR value)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w)
        return 0;
    // Read before the switch overwrites it, since callers who replace a window procedure need the
    // old one to pass messages on to.
    LONG_PTR previous = GetWindowLong(hwnd, offset);
    switch (offset) {
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWL_STYLE:
        // Only the stored bits change: nothing is repainted, moved or sent to the window from
        // here.
        w->style = static_cast<DWORD>(value);
        return previous;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        return previous;
    default:
        return w->extra.FitsLong(offset) ? w->extra.SetLong(offset, value) : 0;
    }
}

WORD GetWindowWord(HWND hwnd, int offset)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w)
        return 0;
    switch (offset) {
    case GWW_ID:
        return w->id;
    case GWW_HINSTANCE:
        return w->instance.value;
    case GWW_HWNDPARENT:
        // Takes the answer from GetParent, so a top-level window gives its owner here too.
        return GetParent(hwnd).value;
    default:
        return w->extra.FitsWord(offset) ? w->extra.GetWord(offset) : 0;
    }
}

WORD SetWindowWord(HWND hwnd, int offset, WORD value)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w)
        return 0;
    // Fetched through the matching getter, so a named field is read by the same rules as
    // GetWindowWord before it changes.
    WORD previous = GetWindowWord(hwnd, offset);
    switch (offset) {
    case GWW_ID:
        w->id = value;
        return previous;
    case GWW_HINSTANCE:
        w->instance = HINSTANCE(value);
        return previous;
    default:
        return w->extra.FitsWord(offset) ? w->extra.SetWord(offset, value) : 0;
    }
}

// The window only serves to find its class. The values, extra bytes included, belong to the class
// and are shared by its windows.
LONG_PTR GetClassLong(HWND hwnd, int offset)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w)
        return 0;
    if (offset == GCL_WNDPROC)
        return reinterpret_cast<LONG_PTR>(w->cls->info.lpfnWndProc);
    if (offset == GCL_MENUNAME)
        return reinterpret_cast<LONG_PTR>(w->cls->info.lpszMenuName);
    return w->cls->extra.FitsLong(offset) ? w->cls->extra.GetLong(offset) : 0;
}

LONG_PTR SetClassLong(HWND hwnd, int offset, LONG_PTR value)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR previous = GetClassLong(hwnd, offset);
    if (offset == GCL_WNDPROC) {
        // Changes the class record only. The procedure held in this window's own record stays as
        // it was; SetWindowLong changes that one.
        w->cls->info.lpfnWndProc = reinterpret_cast<WNDPROC>(value);
        return previous;
    }
    return w->cls->extra.FitsLong(offset) ? w->cls->extra.SetLong(offset, value) : 0;
}

WORD GetClassWord(HWND hwnd, int offset)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w)
        return 0;
    const WNDCLASS& info = w->cls->info;
    // The handles are returned as their 16-bit values. They still belong to the class, so reading
    // one gives no right to delete it.
    switch (offset) {
    case GCW_CBWNDEXTRA:
        return static_cast<WORD>(info.cbWndExtra);
    case GCW_CBCLSEXTRA:
        return static_cast<WORD>(info.cbClsExtra);
    case GCW_STYLE:
        return info.style;
    case GCW_HBRBACKGROUND:
        return info.hbrBackground.value;
    case GCW_HCURSOR:
        return info.hCursor.value;
    case GCW_HICON:
        return info.hIcon.value;
    case GCW_HMODULE:
        return w->cls->module.value;
    case GCW_ATOM:
        return w->cls->atom;
    default:
        return w->cls->extra.FitsWord(offset) ? w->cls->extra.GetWord(offset) : 0;
    }
}

WORD SetClassWord(HWND hwnd, int offset, WORD value)
{
    Window* w = CurrentWindows().Find(hwnd);
    if (!w)
        return 0;
    // Must come before the assignments below, which overwrite the field it reads.
    WORD previous = GetClassWord(hwnd, offset);
    WNDCLASS& info = w->cls->info;
    switch (offset) {
    case GCW_STYLE:
        info.style = value;
        return previous;
    case GCW_HBRBACKGROUND:
        // The former brush is not deleted here, only handed back, and the same goes for the cursor
        // and icon. The new handle applies to the whole class, not just this window.
        info.hbrBackground = HBRUSH(value);
        return previous;
    case GCW_HCURSOR:
        info.hCursor = HCURSOR(value);
        return previous;
    case GCW_HICON:
        info.hIcon = HICON(value);
        return previous;
    default:
        return w->cls->extra.FitsWord(offset) ? w->cls->extra.SetWord(offset, value) : 0;
    }
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Emptied first, so the caller holds a valid string even if the window's procedure writes
    // nothing. Fill in the Task List counts on this for its captions.
    buffer[0] = '\0';
    // The text is asked for by message, so a window procedure can supply its own. The size passed
    // includes room for the NUL.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    // The result is whatever the window's procedure answers to WM_SETTEXT; the text in the record
    // is not touched directly.
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND hwnd)
{
    // Also asked by message, so a window that answers WM_GETTEXT with its own text has to answer
    // this one to match.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
