#pragma once
// Objects bound to their windows: a window of a class registered through RegisterObjectClass, or a
// dialog created with RakSlotDlgProc, finds its object at its first message and hands every message
// to the object's virtual procedure. The window never deletes its object; its owner does.

#include "platform/Dialogs.h"
#include "platform/Messages.h"

// Window long 4 of a bound object window; long 0 holds the object.
inline constexpr LONG_PTR kObjectWindowMarker = static_cast<LONG_PTR>(0xFA5FF5AFu);
// High word of DWL_USER of a bound object dialog; the low word is its slot.
inline constexpr WORD kObjectDialogTag = 0xA55A;
inline constexpr int kObjectSlotCount = 32;
inline constexpr WORD kNoObjectSlot = 0xFFFF;

class WindowObject {
public:
    WindowObject() = default;
    virtual ~WindowObject() = default;
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // Fills the client area with the button face.
    virtual BOOL OnEraseBkgnd(HWND hwnd, HDC dc);

    HWND Window() const { return m_hwnd; }
    void SetWindow(HWND hwnd) { m_hwnd = hwnd; }

private:
    HWND m_hwnd;
};

class ObjectDialog : public WindowObject {
public:
    virtual BOOL DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

class ObjectWindow : public WindowObject {
public:
    virtual LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;

    virtual HWND Create(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
        HWND parent, HMENU menuOrId, void* param);
    virtual HWND CreateEx(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
        HWND parent, HMENU menuOrId, void* param, DWORD exStyle);
    virtual HWND CreateWindowEx(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
        int height, HWND parent, HMENU menuOrId, void* param, DWORD exStyle);
};

// The extra window bytes are the caller's count plus the 8 that hold the object and the marker.
ATOM RegisterObjectClass(LPCSTR className, UINT classStyle, HICON icon, HCURSOR cursor, HBRUSH background,
    LPCSTR menuName, int extraWindowBytes, int extraClassBytes);
// The base class: double clicks, the arrow cursor, the window colour behind it. The rack programs
// name it "QorRakBaseClass", the sequencer "QelBaseClass".
inline constexpr const char* kRakBaseClassName = "QorRakBaseClass";
inline constexpr const char* kQelBaseClassName = "QelBaseClass";
BOOL RegisterRakBaseClass(LPCSTR className = kRakBaseClassName);

// Hands `object` to the new window's first message; 0 when the window could not be made.
HWND CreateObjectWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menuOrId, void* param, DWORD exStyle, ObjectWindow* object);

LRESULT RakBaseWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL RakSlotDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// The creator of an object dialog parks its object just before creating the dialog with
// RakSlotDlgProc. When all slots are taken the dialog stays unbound and the object's window 0.
void ParkDialogObject(ObjectDialog* object);

// The lowest free slot, or kNoObjectSlot when all 32 are taken.
WORD AllocObjectSlot(ObjectDialog* object);
void FreeObjectSlot(ObjectDialog* object);
