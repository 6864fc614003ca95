#pragma once
// Makes a dialog from a template: the dialog window of the template's class ("#32770" unless it
// names one) placed relative to its owner's client area and kept on the screen, its controls in
// template order, the template's font given to all of them, then WM_INITDIALOG and the focus on
// the first tab stop when the dialog procedure answers TRUE. The dialog shows when its template
// asks for WS_VISIBLE.

#include "dialogs/DialogTemplate.h"
#include "platform/Dialogs.h"

#include <utility>

namespace platform::dialogs {

struct DialogRequest {
    HINSTANCE instance;
    HWND owner;
    DLGPROC proc = nullptr;
    LPARAM initParam = 0;
    bool pixels = false;     // the template's coordinates are pixels, not dialog units
    bool messageBox = false; // the dialog is a message box
};

class DialogBuilder {
public:
    // 0 when the dialog or one of its controls could not be made.
    [[nodiscard]] static HWND Create(const DialogTemplate& dialog, const DialogRequest& request);

private:
    // `base` is the dialog units' base: the system font's, or 4 and 8 for a template in pixels.
    [[nodiscard]] static RECT Placement(const DialogTemplate& dialog, const DialogRequest& request, DWORD exStyle,
        std::pair<int, int> base);
    [[nodiscard]] static HFONT MakeFont(const DialogTemplate& dialog);
    [[nodiscard]] static bool CreateControls(HWND hwnd, const DialogTemplate& dialog, const DialogRequest& request,
        HFONT font, std::pair<int, int> base);
};

} // namespace platform::dialogs
