/*
 * Connects windows and dialogs to C++ objects that handle their messages. Creation starts with an
 * object parked in a global; the first message of the new window or dialog takes it and records
 * the link, as a pointer in the window's extra bytes or as a slot number in the dialog's DWL_USER.
 * Later messages follow that link to the object's WndProc or DlgProc. A parked object goes to the
 * first unbound window or dialog that gets a message here, so nothing else may be created in
 * between.
 */
#include "rack/WindowObject.h"

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"

#include <array>
#include <utility>

namespace {

// The two values sit at the start of the window bytes and take 8 in all, so a class's own extra
// bytes begin at offset 8.
constexpr int kObjectLong = 0;
constexpr int kMarkerLong = 4;
constexpr int kBindingBytes = 8;

// One set per program: the objects handed over to the first message of a new window or dialog,
// and the dialog objects by slot.
ObjectWindow* g_pendingWindow = nullptr;
ObjectDialog* g_pendingDialog = nullptr;
std::array<ObjectDialog*, kObjectSlotCount> g_slots {};

} // namespace

BOOL WindowObject::OnEraseBkgnd(HWND hwnd, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // A new brush for each erase follows changes of the system colour; it has to be deleted again
    // or each repaint would leak one.
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &client, face);
    DeleteObject(face);
    return 1;
}

HWND ObjectWindow::Create(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menuOrId, void* param)
{
    return CreateEx(className, windowName, style, x, y, width, height, parent, menuOrId, param, 0);
}

HWND ObjectWindow::CreateEx(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menuOrId, void* param, DWORD exStyle)
{
    return CreateWindowEx(className, windowName, style, x, y, width, height, parent, menuOrId, param, exStyle);
}

HWND ObjectWindow::CreateWindowEx(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menuOrId, void* param, DWORD exStyle)
{
    return CreateObjectWindow(className, windowName, style, x, y, width, height, parent, menuOrId, param, exStyle,
        this);
}

ATOM RegisterObjectClass(LPCSTR className, UINT classStyle, HICON icon, HCURSOR cursor, HBRUSH background,
    LPCSTR menuName, int extraWindowBytes, int extraClassBytes)
{
    WNDCLASS wc;
    wc.style = classStyle;
    wc.lpfnWndProc = RakBaseWndProc;
    wc.cbClsExtra = extraClassBytes;
    wc.cbWndExtra = extraWindowBytes + kBindingBytes;
    wc.hInstance = ProgramInstance();
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszMenuName = menuName;
    wc.lpszClassName = className;
    return RegisterClass(&wc);
}

BOOL RegisterRakBaseClass(LPCSTR className)
{
    return RegisterObjectClass(className, CS_DBLCLKS, HICON(), LoadCursor(HINSTANCE(), IDC_ARROW),
               HBRUSH(COLOR_WINDOW + 1), nullptr, 0, 0)
        != 0;
}

HWND CreateObjectWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menuOrId, void* param, DWORD exStyle, ObjectWindow* object)
{
    g_pendingWindow = object;
    HWND hwnd = ::CreateWindowEx(
        exStyle, className, windowName, style, x, y, width, height, parent, menuOrId, ProgramInstance(), param);
    // A class that is not an object class never takes the object; it must not bind a later window.
    if (g_pendingWindow == object)
        g_pendingWindow = nullptr;
    // A failed creation sets the object's window to null, replacing a handle that the first
    // message may have stored.
    object->SetWindow(hwnd);
    return hwnd;
}

LRESULT RakBaseWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ObjectWindow* object;
    // The marker keeps a window that is already bound from taking an object parked for another
    // one, should it get a message during that creation.
    if (g_pendingWindow && GetWindowLong(hwnd, kMarkerLong) != kObjectWindowMarker) {
        object = g_pendingWindow;
        // Cleared before the object handles its first message, so that a window created from
        // within that handler does not bind to it.
        g_pendingWindow = nullptr;
        object->SetWindow(hwnd);
        SetWindowLong(hwnd, kMarkerLong, kObjectWindowMarker);
        SetWindowLong(hwnd, kObjectLong, reinterpret_cast<LONG_PTR>(object));
    } else {
        object = reinterpret_cast<ObjectWindow*>(GetWindowLong(hwnd, kObjectLong));
    }
    // A window made without its object has nothing to answer for it.
    if (!object)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    return object->WndProc(hwnd, msg, wParam, lParam);
}

// Meant to be called right before the dialog is created, since the object waits for the next
// untagged dialog.
void ParkDialogObject(ObjectDialog* object)
{
    g_pendingDialog = object;
}

BOOL RakSlotDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ObjectDialog* object = nullptr;
    // DWL_USER holds the tag in the high word and the slot in the low word, so dialog code must
    // not store anything else there. The tag tells a bound dialog from a new one even when the
    // slot is 0.
    auto user = static_cast<DWORD>(GetWindowLong(dialog, DWL_USER));
    if (HIWORD(user) == kObjectDialogTag) {
        WORD slot = LOWORD(user);
        object = slot < kObjectSlotCount ? g_slots[slot] : nullptr;
    } else if (g_pendingDialog) {
        ObjectDialog* pending = std::exchange(g_pendingDialog, nullptr);
        WORD slot = AllocObjectSlot(pending);
        // A full table leaves the dialog unbound and its object's window 0, for the creator to see.
        if (slot == kNoObjectSlot)
            return FALSE;
        SetWindowLong(dialog, DWL_USER, static_cast<LONG_PTR>(MAKELONG(slot, kObjectDialogTag)));
        pending->SetWindow(dialog);
        object = pending;
    }
    if (!object)
        return FALSE;
    // Keeps the low 16 bits of the answer with their sign, so 0x10000 becomes 0.
    BOOL answer = static_cast<SHORT>(object->DlgProc(dialog, msg, wParam, lParam));
    // This is a window's last message, so the slot is freed after the object has seen it and can
    // then serve another dialog.
    if (msg == WM_NCDESTROY)
        FreeObjectSlot(object);
    return answer;
}

// Takes the lowest free slot, so numbers are used again after FreeObjectSlot.
WORD AllocObjectSlot(ObjectDialog* object)
{
    for (size_t i = 0; i < g_slots.size(); ++i) {
        if (!g_slots[i]) {
            g_slots[i] = object;
            return static_cast<WORD>(i);
        }
    }
    return kNoObjectSlot;
}

void FreeObjectSlot(ObjectDialog* object)
{
    for (ObjectDialog*& slot : g_slots) {
        if (slot == object) {
            slot = nullptr;
            return;
        }
    }
}
