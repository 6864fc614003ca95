// The accelerator calls of the programs' API.

#include "platform/Menus.h"

#include "kernel/ModuleResourceSource.h"
#include "menus/MenuResources.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Windows.h"
#include "user/CurrentWindows.h"

using namespace platform;

namespace {

constexpr BYTE kModifiers = FSHIFT | FCONTROL | FALT;
constexpr LPARAM kAltDown = LPARAM(1) << 29; // in a key message's data

bool Down(int key) { return GetKeyState(key) < 0; }

// Whether the entry takes the message: virtual keys from key-downs with exactly the entry's
// modifiers, characters from WM_CHAR (or WM_SYSCHAR with Alt for an FALT entry).
bool Matches(const ACCEL& entry, const MSG& msg)
{
    if (entry.fVirt & FVIRTKEY) {
        if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || msg.wParam != entry.key)
            return false;
        BYTE held = static_cast<BYTE>((Down(VK_SHIFT) ? FSHIFT : 0) | (Down(VK_CONTROL) ? FCONTROL : 0)
            | ((msg.lParam & kAltDown) ? FALT : 0));
        return held == (entry.fVirt & kModifiers);
    }
    if ((msg.message != WM_CHAR && msg.message != WM_SYSCHAR) || msg.wParam != entry.key)
        return false;
    bool alt = (msg.lParam & kAltDown) != 0;
    return alt == ((entry.fVirt & FALT) != 0);
}

// Sends the entry's command, as a menu choice of it would, unless its menu item is disabled.
void Execute(WindowManager& wm, HWND hwnd, const ACCEL& entry)
{
    Window* w = wm.Find(hwnd);
    HMENU system = wm.Menus().ExistingSystemMenu(hwnd);
    bool isSystem = system && wm.Menus().Locate(system, entry.cmd, MF_BYCOMMAND);
    HMENU menu = isSystem ? system : w ? w->menu : HMENU();
    if (menu && w && !(entry.fVirt & FNOINVERT) && !w->Minimized())
        wm.Send(hwnd, WM_INITMENU, menu.value, 0);
    if (menu && wm.Find(hwnd))
        if (auto item = wm.Menus().Locate(menu, entry.cmd, MF_BYCOMMAND); item && !item->Item().Enabled())
            return;
    if (wm.Find(hwnd))
        wm.Send(hwnd, isSystem ? WM_SYSCOMMAND : WM_COMMAND, entry.cmd, isSystem ? 0 : MAKELPARAM(0, 1));
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return HACCEL();
    return CurrentWindows().Accelerators().Load(ModuleOfInstance(instance), name,
        [&] { return MenuResources::ReadAccelerators(MenuResources::Find(instance, name, RT_ACCELERATOR)); });
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return HACCEL();
    return CurrentWindows().Accelerators().Add(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) { return CurrentWindows().Accelerators().Remove(table); }

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg)
{
    WindowManager& wm = CurrentWindows();
    const std::vector<ACCEL>* entries = wm.Accelerators().Find(table);
    if (!entries || !msg || !wm.Find(hwnd))
        return FALSE;
    for (const ACCEL& entry : *entries) {
        if (!Matches(entry, *msg))
            continue;
        Execute(wm, hwnd, entry);
        return TRUE;
    }
    return FALSE;
}
