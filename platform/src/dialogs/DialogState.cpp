/*
 * Reads and writes the dialog manager's fields directly in the window's extra bytes. An object
 * holds only the handle, so all those made for one dialog see the same values.
 */
#include "dialogs/DialogState.h"

#include "platform/Dialogs.h"
#include "platform/Windows.h"

namespace platform::dialogs {

HWND DialogState::SavedFocus() const { return HWND(GetWindowWord(m_dialog, kFocusSlot)); }

void DialogState::SetSavedFocus(HWND control) { SetWindowWord(m_dialog, kFocusSlot, control.value); }

WORD DialogState::DefaultId() const { return GetWindowWord(m_dialog, kDefaultIdSlot); }

void DialogState::SetDefaultId(WORD id)
{
    SetWindowWord(m_dialog, kDefaultIdSlot, id);
    // The flag makes an id of 0 count as set.
    SetFlag(kHasDefaultId, true);
}

int DialogState::Result() const { return static_cast<int>(GetWindowLong(m_dialog, kResultSlot)); }

void DialogState::End(int result)
{
    // The result is stored before the flag, so it is in place once Ended is true.
    SetWindowLong(m_dialog, kResultSlot, result);
    SetFlag(kEnded, true);
}

HFONT DialogState::Font() const { return HFONT(GetWindowWord(m_dialog, kFontSlot)); }

void DialogState::SetFont(HFONT font, bool owned)
{
    SetWindowWord(m_dialog, kFontSlot, font.value);
    SetFlag(kOwnsFont, owned);
}

bool DialogState::Flag(WORD flag) const { return (GetWindowWord(m_dialog, kFlagsSlot) & flag) != 0; }

void DialogState::SetFlag(WORD flag, bool on)
{
    // The other flags are kept: clearing 0x0002 in 0x0003 leaves 0x0001.
    WORD flags = GetWindowWord(m_dialog, kFlagsSlot);
    SetWindowWord(m_dialog, kFlagsSlot, static_cast<WORD>(on ? flags | flag : flags & ~flag));
}

} // namespace platform::dialogs
