// The menu calls of the programs' API.

#include "platform/Menus.h"

#include "menus/MenuResources.h"
#include "menus/MenuTracker.h"
#include "platform/Resources.h"
#include "platform/Windows.h"
#include "user/CurrentWindows.h"
#include "user/NonClientPainter.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

MenuTable& Menus() { return CurrentWindows().Menus(); }

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;
// Bits outside these two sets, such as MF_BYPOSITION, only direct a call and are dropped when an
// item is stored.
constexpr UINT kKindBits = MF_POPUP | MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP;

// The item the flags and text describe. A bitmap or owner-drawn item keeps no text here.
std::optional<MenuItem> MakeItem(UINT flags, UINT idOrPopup, LPCSTR text)
{
    // A pop-up must already exist when an item is made for it; otherwise the whole call fails and
    // the menu stays unchanged.
    if ((flags & MF_POPUP) && !Menus().Find(HMENU(static_cast<WORD>(idOrPopup))))
        return std::nullopt;
    MenuItem item;
    // A new item starts unlit whatever the caller passed. ModifyMenu puts the old highlight back
    // itself.
    item.flags = flags & (kStateBits | kKindBits) & ~MF_HILITE;
    // A separator keeps no id. For a pop-up item this field holds the handle value, which is why
    // GetMenuItemID treats such items apart.
    item.id = (flags & MF_SEPARATOR) ? 0 : idOrPopup;
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        item.text = text;
    return item;
}

void CopyOut(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // One byte is kept for the terminator: "Open file" into a buffer of 5 gives "Open".
    size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

// Sets the item's state bits under `mask` as the flags give them; returns the old ones, -1 when
// there is no such item.
int ReplaceState(HMENU handle, UINT item, UINT flags, UINT mask)
{
    // The flags serve twice: here they say how `item` is to be looked up, and below they supply
    // the new state bits.
    auto at = Menus().Locate(handle, item, flags);
    if (!at)
        return -1;
    UINT& bits = at->Item().flags;
    int previous = static_cast<int>(bits & mask);
    // Only bits under the mask change. An item that is checked and grayed (0x9), given flags 0 and
    // mask MF_CHECKED, returns 8 and is left with 1.
    bits = static_cast<UINT>((bits & ~mask) | (flags & mask));
    return previous;
}

} // namespace

HMENU CreateMenu() { return Menus().Create(false); }

HMENU CreatePopupMenu() { return Menus().Create(true); }

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    std::span<const uint8_t> bytes = MenuResources::Find(instance, name, RT_MENU);
    // A resource that is not found gives a null handle without creating a menu.
    return bytes.empty() ? HMENU() : MenuResources::ReadMenu(Menus(), bytes);
}

BOOL DestroyMenu(HMENU menu) { return Menus().Destroy(menu); }

BOOL IsMenu(HMENU menu) { return Menus().Find(menu) != nullptr; }

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    // Child windows are refused, as GetMenu refuses to report a menu for them. A null menu is
    // accepted and takes the bar away.
    if (!w || w->IsChild() || (menu && !wm.Menus().Find(menu)))
        return FALSE;
    // The former menu is only detached here, not destroyed, so its handle has to be kept by
    // whoever will destroy it.
    w->menu = menu;
    // The bar comes or goes: the client area changes.
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    Window* w = CurrentWindows().Find(hwnd);
    return w && !w->IsChild() ? w->menu : HMENU();
}

void DrawMenuBar(HWND hwnd)
{
    WindowManager& wm = CurrentWindows();
    if (Window* w = wm.Find(hwnd); w && w->menu)
        NonClientPainter(wm).Paint(hwnd);
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    WindowManager& wm = CurrentWindows();
    Window* w = wm.Find(hwnd);
    // Only a window with the WS_SYSMENU style gets a system menu.
    if (!w || !(w->style & WS_SYSMENU))
        return HMENU();
    return wm.Menus().SystemMenu(hwnd, revert != FALSE);
}

BOOL InsertMenu(HMENU handle, UINT position, UINT flags, UINT idOrPopup, LPCSTR text)
{
    Menu* menu = Menus().Find(handle);
    std::optional<MenuItem> item = MakeItem(flags, idOrPopup, text);
    if (!menu || !item)
        return FALSE;
    // Starts as an append; one of the two branches below then settles the real place.
    size_t index = menu->items.size();
    if (flags & MF_BYPOSITION) {
        // The position is unsigned, so -1 is the largest value and is cut to the item count: in a
        // menu of 3 items it becomes index 3.
        index = std::min<size_t>(position, index); // past the end (or -1) appends
    } else {
        // The new item goes before the found one, in whichever pop-up holds it.
        auto at = Menus().Locate(handle, position, flags);
        if (!at)
            return FALSE;
        menu = at->menu;
        index = at->index;
    }
    // Inserting shifts the later items, so positions and item references taken before this call no
    // longer hold.
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(index), *item);
    return TRUE;
}

BOOL AppendMenu(HMENU handle, UINT flags, UINT idOrPopup, LPCSTR text)
{
    Menu* menu = Menus().Find(handle);
    std::optional<MenuItem> item = MakeItem(flags, idOrPopup, text);
    if (!menu || !item)
        return FALSE;
    menu->items.push_back(*item);
    return TRUE;
}

BOOL ModifyMenu(HMENU handle, UINT position, UINT flags, UINT idOrPopup, LPCSTR text)
{
    auto at = Menus().Locate(handle, position, flags);
    std::optional<MenuItem> item = MakeItem(flags, idOrPopup, text);
    if (!at || !item)
        return FALSE;
    // MakeItem strips the highlight, so it is carried over from the item being replaced. This must
    // come before the assignment below overwrites that item.
    item->flags |= at->Item().flags & MF_HILITE;
    at->Item() = *item;
    return TRUE;
}

// Takes the item out but leaves a pop-up it opened alive, so the pop-up can be attached elsewhere.
// DeleteMenu destroys it too.
BOOL RemoveMenu(HMENU handle, UINT position, UINT flags)
{
    auto at = Menus().Locate(handle, position, flags);
    if (!at)
        return FALSE;
    at->menu->items.erase(at->menu->items.begin() + static_cast<std::ptrdiff_t>(at->index));
    return TRUE;
}

BOOL DeleteMenu(HMENU handle, UINT position, UINT flags)
{
    auto at = Menus().Locate(handle, position, flags);
    if (!at)
        return FALSE;
    // The handle is copied first because the erase ends the item that holds it. The pop-up is
    // destroyed last, when this item no longer refers to it.
    HMENU popup = at->Item().Popup();
    at->menu->items.erase(at->menu->items.begin() + static_cast<std::ptrdiff_t>(at->index));
    if (popup)
        Menus().Destroy(popup);
    return TRUE;
}

int CheckMenuItem(HMENU handle, UINT item, UINT flags) { return ReplaceState(handle, item, flags, MF_CHECKED); }

int EnableMenuItem(HMENU handle, UINT item, UINT flags)
{
    return ReplaceState(handle, item, flags, MF_GRAYED | MF_DISABLED);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU handle, UINT item, UINT flags)
{
    // The old state of an unlit item is 0, which is a success; only -1 means there was no such
    // item.
    if (ReplaceState(handle, item, flags, MF_HILITE) < 0)
        return FALSE;
    // The bar is repainted only when the handle is the window's own menu. For another menu just
    // the bit changes.
    if (GetMenu(hwnd) == handle)
        DrawMenuBar(hwnd);
    return TRUE;
}

HMENU GetSubMenu(HMENU handle, int position)
{
    Menu* menu = Menus().Find(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return HMENU();
    // An item that opens no pop-up gives a null handle.
    return menu->items[static_cast<size_t>(position)].Popup();
}

int GetMenuItemCount(HMENU handle)
{
    Menu* menu = Menus().Find(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position)
{
    Menu* menu = Menus().Find(handle);
    if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = menu->items[static_cast<size_t>(position)];
    // A pop-up item has no command, and its id would expose a handle value, so it answers -1 just
    // as a bad position does.
    return item.Popup() ? static_cast<UINT>(-1) : item.id;
}

int GetMenuString(HMENU handle, UINT item, LPSTR buffer, int size, UINT flags)
{
    auto at = Menus().Locate(handle, item, flags);
    if (!at) {
        // The buffer gets an empty string, so a caller that ignores the result does not read old
        // contents.
        CopyOut("", buffer, size);
        return 0;
    }
    const std::string& text = at->Item().text;
    CopyOut(text, buffer, size);
    // The count leaves out the terminator: nine characters with a size of 5 return 4.
    return size > 0 ? static_cast<int>(std::min(text.size(), static_cast<size_t>(size - 1))) : 0;
}

UINT GetMenuState(HMENU handle, UINT item, UINT flags)
{
    auto at = Menus().Locate(handle, item, flags);
    if (!at)
        return static_cast<UINT>(-1);
    const MenuItem& found = at->Item();
    UINT state = found.flags & (kStateBits | kKindBits);
    // An item can be a separator by being empty, without the flag, so the flag is added for the
    // caller.
    if (found.IsSeparator())
        state |= MF_SEPARATOR;
    if (Menu* popup = Menus().Find(found.Popup()))
        state = static_cast<UINT>((state & 0xFF) | (std::min<size_t>(popup->items.size(), 0xFF) << 8));
    return state;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    WindowManager& wm = CurrentWindows();
    // Both the owner and the menu must exist before tracking starts.
    if (!wm.Find(owner) || !wm.Menus().Find(menu))
        return FALSE;
    return MenuTracker(wm, owner).TrackPopup(menu, POINT { x, y }, flags);
}
