// The hot-key library: one keyboard hook over every task of the desktop that sends UM_HOTKEY to
// the window it was armed for when Ctrl, with exactly the chosen Alt and Shift, and the key go
// down. It sees the keys the display gives the desktop; keys typed while another program of the
// user's session has the focus never reach it.

#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <cctype>

namespace {

constexpr UINT UM_HOTKEY = WM_USER + 1;
constexpr int kArm = 1;
constexpr int kChange = 2;
constexpr DWORD kKeyReleased = 0x80000000;

struct Combination {
    int key = 0; // a virtual key: upper-case letter or digit
    bool alt = false;
    bool shift = false;
};

HINSTANCE g_instance;
HWND g_window;
Combination g_combination;
HHOOK g_hook;

bool IsDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

LRESULT KeyboardHook(int code, WPARAM virtualKey, LPARAM keyData)
{
    const bool pressed = (static_cast<DWORD>(keyData) & kKeyReleased) == 0;
    if (code == HC_ACTION && pressed && g_window && static_cast<int>(virtualKey) == g_combination.key
        && IsDown(VK_CONTROL) && IsDown(VK_MENU) == g_combination.alt && IsDown(VK_SHIFT) == g_combination.shift) {
        // Posted: the hook runs in whichever task took the key.
        PostMessage(g_window, UM_HOTKEY, 0, 0);
        return 1;
    }
    return CallNextHookEx(g_hook, code, virtualKey, keyData);
}

// An ASCII letter as typed in either case, or a digit; Ctrl is always part of the combination.
bool Accept(int key, int ctrl, int alt, int shift)
{
    if (!ctrl || key <= 0 || key >= 0x80 || !std::isalnum(key))
        return false;
    g_combination = { std::toupper(key), alt != 0, shift != 0 };
    return true;
}

} // namespace

QOR_PUBLIC int LibMain(HINSTANCE instance, WORD, WORD, LPSTR)
{
    g_instance = instance;
    return 1;
}

// Code 1 arms the hook for `window`; code 2 changes the combination and keeps the window.
QOR_PUBLIC BYTE HOOKSET(int code, HWND window, int key, int ctrl, int alt, int shift)
{
    if (code == kArm) {
        if (!IsWindow(window) || !Accept(key, ctrl, alt, shift))
            return 0;
        g_window = window;
        return 1;
    }
    if (code == kChange)
        return Accept(key, ctrl, alt, shift) ? 1 : 0;
    return 0;
}

QOR_PUBLIC void SETHOOK()
{
    if (!g_hook)
        g_hook = SetWindowsHookEx(WH_KEYBOARD, &KeyboardHook, g_instance, HTASK());
}

QOR_PUBLIC void REMOVEHOOK()
{
    if (g_hook)
        UnhookWindowsHookEx(g_hook);
    g_hook = HHOOK();
    g_window = HWND();
}

QOR_EXPORTS({ 1, "HOOKSET", reinterpret_cast<const void*>(&HOOKSET) }, { 2, "SETHOOK", reinterpret_cast<const void*>(&SETHOOK) },
    { 3, "REMOVEHOOK", reinterpret_cast<const void*>(&REMOVEHOOK) });
