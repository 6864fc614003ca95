#pragma once
// The dialog manager's own fields of a dialog window, kept in its window bytes after DWL_USER
// (within DLGWINDOWEXTRA), so they live and die with the window and need no setting up when it
// is made: the control to give the focus back to, the default button's id, whether EndDialog was
// called and with what result, the font of WM_SETFONT and whether the dialog made it.

#include "platform/Dialogs.h"

namespace platform::dialogs {

class DialogState {
public:
    explicit DialogState(HWND dialog) : m_dialog(dialog) { }

    [[nodiscard]] HWND SavedFocus() const;
    void SetSavedFocus(HWND control);

    // The default button's id; false when the dialog has none.
    [[nodiscard]] bool HasDefaultId() const { return Flag(kHasDefaultId); }
    [[nodiscard]] WORD DefaultId() const;
    void SetDefaultId(WORD id);

    [[nodiscard]] bool Ended() const { return Flag(kEnded); }
    [[nodiscard]] int Result() const;
    void End(int result);

    [[nodiscard]] HFONT Font() const;
    void SetFont(HFONT font, bool owned);
    [[nodiscard]] bool OwnsFont() const { return Flag(kOwnsFont); }

    // A message box colours its background as one (CTLCOLOR_MSGBOX).
    [[nodiscard]] bool IsMessageBox() const { return Flag(kMessageBox); }
    void MarkMessageBox() { SetFlag(kMessageBox, true); }

private:
    static constexpr int kFocusSlot = 12;
    static constexpr int kDefaultIdSlot = 14;
    static constexpr int kFlagsSlot = 16;
    static constexpr int kResultSlot = 18;
    static constexpr int kFontSlot = 22;

    static_assert(kFontSlot + 2 <= DLGWINDOWEXTRA, "the fields fit the window bytes of a dialog");

    static constexpr WORD kEnded = 0x0001;
    static constexpr WORD kHasDefaultId = 0x0002;
    static constexpr WORD kOwnsFont = 0x0004;
    static constexpr WORD kMessageBox = 0x0008;

    [[nodiscard]] bool Flag(WORD flag) const;
    void SetFlag(WORD flag, bool on);

    HWND m_dialog;
};

} // namespace platform::dialogs
