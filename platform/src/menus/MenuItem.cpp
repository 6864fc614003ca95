/*
 * Derives a menu item's kind, state and mnemonic from its flags, id and text.
 */
#include "menus/Menu.h"

#include "platform/Styles.h"

#include <cctype>

namespace platform {

HMENU MenuItem::Popup() const { return (flags & MF_POPUP) ? HMENU(static_cast<WORD>(id)) : HMENU(); }

// An item with no text, id or kind bit also counts as a separator.
bool MenuItem::IsSeparator() const { return (flags & MF_SEPARATOR) || (!(flags & (MF_POPUP | MF_BITMAP | MF_OWNERDRAW)) && text.empty() && id == 0); }

bool MenuItem::Enabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }

char MenuItem::Mnemonic() const
{
    // A trailing "&" marks nothing. "Save && E&xit" gives 'x'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i; // "&&" is a plain ampersand
    }
    return 0;
}

} // namespace platform
