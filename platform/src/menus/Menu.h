#pragma once
// The records of a menu: its items in order, each a command, a separator or a pop-up.

#include "platform/Types.h"

#include <string>
#include <vector>

namespace platform {

struct MenuItem {
    UINT flags = 0; // MF_ kind and state bits, never the MF_BYPOSITION or MF_END ones
    UINT id = 0;    // the command, or the pop-up's handle value for MF_POPUP
    std::string text;

    [[nodiscard]] HMENU Popup() const;
    [[nodiscard]] bool IsSeparator() const;
    [[nodiscard]] bool Selectable() const { return !IsSeparator(); }
    [[nodiscard]] bool Enabled() const;
    // The character after a single "&", lowered; 0 without one.
    [[nodiscard]] char Mnemonic() const;
};

struct Menu {
    HMENU handle;
    bool popup = false;
    HWND systemOf; // the window whose system menu this is
    std::vector<MenuItem> items;
};

} // namespace platform
