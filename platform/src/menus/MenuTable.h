#pragma once
// The desktop's menus by handle, the system-menu copies of windows, and the finding of an item
// by command or by position.

#include "menus/Menu.h"

#include <map>
#include <memory>
#include <optional>

namespace platform {

class MenuTable {
public:
    struct ItemRef {
        Menu* menu = nullptr;
        size_t index = 0;
        MenuItem& Item() const { return menu->items[index]; }
    };

    [[nodiscard]] HMENU Create(bool popup);
    [[nodiscard]] Menu* Find(HMENU menu) const;
    // Destroys the menu and the pop-ups its items open.
    bool Destroy(HMENU menu);
    // By position with MF_BYPOSITION, else by command through every pop-up below.
    [[nodiscard]] std::optional<ItemRef> Locate(HMENU menu, UINT item, UINT flags) const;

    // The window's system menu, made from the standard one on first use; `revert` drops the copy.
    HMENU SystemMenu(HWND hwnd, bool revert);
    [[nodiscard]] HMENU ExistingSystemMenu(HWND hwnd) const;
    // The window goes: its menu bar and its system menu go with it.
    void ForgetWindow(HWND hwnd, HMENU bar);

    // Alt went down with no other key yet: its release opens the menu bar.
    bool altAlone = false;

private:
    [[nodiscard]] std::optional<ItemRef> LocateCommand(Menu& menu, UINT id, int depth) const;

    std::map<WORD, std::unique_ptr<Menu>> m_menus;
    std::map<WORD, HMENU> m_systemMenus; // by window handle value
};

} // namespace platform
