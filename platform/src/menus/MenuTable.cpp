/*
 * Keeps menus in a map by handle value, and a second map from windows to the handles of their
 * system menus. Items name their pop-ups by handle, so a pop-up may be shared, looped or already
 * destroyed, and the walks through Destroy and LocateCommand look each handle up afresh. A system
 * menu is built from a fixed list when first asked for, and is dropped on revert or when its
 * window goes.
 */
#include "menus/MenuTable.h"

#include "kernel/HandleValues.h"
#include "platform/Messages.h"
#include "platform/Styles.h"

namespace platform {

namespace {

// Pop-ups may be shared or even looped by a careless program: searches stop this deep.
constexpr int kMaxDepth = 16;

struct StandardItem {
    UINT id;
    const char* text;
};

// A row with id 0 becomes a separator in SystemMenu. The tab divides the label from the shortcut
// text.
constexpr StandardItem kSystemItems[] = {
    { SC_RESTORE, "&Restore" },
    { SC_MOVE, "&Move" },
    { SC_SIZE, "&Size" },
    { SC_MINIMIZE, "Mi&nimize" },
    { SC_MAXIMIZE, "Ma&ximize" },
    { 0, "" },
    { SC_CLOSE, "&Close\tAlt+F4" },
    { 0, "" },
    { SC_TASKLIST, "S&witch To...\tCtrl+Esc" },
};

} // namespace

HMENU MenuTable::Create(bool popup)
{
    WORD value = AllocateHandleValue();
    if (!value)
        return HMENU();
    auto menu = std::make_unique<Menu>();
    menu->handle = HMENU(value);
    menu->popup = popup;
    m_menus.emplace(value, std::move(menu));
    return HMENU(value);
}

Menu* MenuTable::Find(HMENU menu) const
{
    auto it = m_menus.find(menu.value);
    return it == m_menus.end() ? nullptr : it->second.get();
}

bool MenuTable::Destroy(HMENU handle)
{
    auto it = m_menus.find(handle.value);
    if (it == m_menus.end())
        return false;
    // The menu leaves the map before its pop-ups are followed, so a loop ends: if A opens B and B
    // opens A, the second visit to A finds nothing and returns false.
    std::unique_ptr<Menu> menu = std::move(it->second);
    m_menus.erase(it);
    ReleaseHandleValue(handle.value);
    for (const MenuItem& item : menu->items)
        if (HMENU popup = item.Popup())
            Destroy(popup);
    return true;
}

// The result points into the menu's own item list, so it holds only until that menu is destroyed
// or its items are added to or removed.
std::optional<MenuTable::ItemRef> MenuTable::Locate(HMENU handle, UINT item, UINT flags) const
{
    Menu* menu = Find(handle);
    if (!menu)
        return std::nullopt;
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return std::nullopt;
        return ItemRef { menu, item };
    }
    return LocateCommand(*menu, item, 0);
}

// Searches depth first in item order, so a match inside an earlier pop-up wins over a later item
// of the same menu. An item that opens a pop-up is searched through but never matched itself.
std::optional<MenuTable::ItemRef> MenuTable::LocateCommand(Menu& menu, UINT id, int depth) const
{
    if (depth > kMaxDepth)
        return std::nullopt;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (HMENU popup = item.Popup()) {
            if (Menu* sub = Find(popup))
                if (auto found = LocateCommand(*sub, id, depth + 1))
                    return found;
            continue;
        }
        // Separators answer to id 0 only, so that a menu's separators can be deleted by command.
        if (item.id == id && (id == 0 || !item.IsSeparator()))
            return ItemRef { &menu, i };
    }
    return std::nullopt;
}

HMENU MenuTable::SystemMenu(HWND hwnd, bool revert)
{
    HMENU existing = ExistingSystemMenu(hwnd);
    if (revert) {
        if (existing)
            Destroy(existing);
        m_systemMenus.erase(hwnd.value);
        return HMENU();
    }
    if (existing)
        return existing;
    HMENU handle = Create(true);
    Menu* menu = Find(handle);
    if (!menu)
        return HMENU();
    // MenuTracker tells system menus by this mark and posts their choices as WM_SYSCOMMAND.
    menu->systemOf = hwnd;
    for (const StandardItem& standard : kSystemItems)
        menu->items.push_back(MenuItem { static_cast<UINT>(standard.id ? 0 : MF_SEPARATOR), standard.id, standard.text });
    m_systemMenus[hwnd.value] = handle;
    return handle;
}

// A recorded handle whose menu has since been destroyed counts as none, so SystemMenu builds a
// fresh copy.
HMENU MenuTable::ExistingSystemMenu(HWND hwnd) const
{
    auto it = m_systemMenus.find(hwnd.value);
    return it == m_systemMenus.end() || !Find(it->second) ? HMENU() : it->second;
}

void MenuTable::ForgetWindow(HWND hwnd, HMENU bar)
{
    if (bar)
        Destroy(bar);
    // Reverting also erases the map entry, so a later window with the same handle value starts
    // without a system menu.
    SystemMenu(hwnd, true);
}

} // namespace platform
