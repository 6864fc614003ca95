/*
 * Registers the dialog class and the predefined control classes with a window manager, all from
 * one table.
 */
#include "stdcontrols/SystemClasses.h"

#include "stdcontrols/Button.h"
#include "stdcontrols/ComboBox.h"
#include "stdcontrols/Edit.h"
#include "stdcontrols/ListBox.h"
#include "stdcontrols/ScrollBarControl.h"
#include "stdcontrols/StaticControl.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "user/WindowManager.h"

namespace platform::controls {

namespace {

struct SystemClass {
    const char* name;
    WNDPROC proc;
    UINT style;
    // Extra bytes kept with each window. The dialog class alone asks for some, DLGWINDOWEXTRA; the
    // control classes ask for none.
    int windowBytes;
    LPCSTR cursor;
};

} // namespace

void RegisterSystemClasses(WindowManager& windows)
{
    const SystemClass classes[] = {
        { kDialogClassName, &DefDlgProc, CS_DBLCLKS | CS_SAVEBITS | CS_BYTEALIGNWINDOW, DLGWINDOWEXTRA, IDC_ARROW },
        { "BUTTON", &Button::Proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW },
        { "EDIT", &Edit::Proc, CS_DBLCLKS, 0, IDC_IBEAM },
        { "STATIC", &StaticControl::Proc, 0, 0, IDC_ARROW },
        { "LISTBOX", &ListBox::Proc, CS_DBLCLKS, 0, IDC_ARROW },
        { "COMBOBOX", &ComboBox::Proc, CS_DBLCLKS, 0, IDC_ARROW },
        { "SCROLLBAR", &ScrollBarControl::Proc, CS_DBLCLKS, 0, IDC_ARROW },
    };
    for (const SystemClass& c : classes) {
        WNDCLASS wc;
        // Added here for the whole table, so that windows of every module can use these classes
        // and no row has to name the flag.
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.windowBytes;
        // The table holds only a cursor's resource name; the handle comes from this window
        // manager's own cursors.
        wc.hCursor = windows.Cursors().Standard(c.cursor);
        wc.lpszClassName = c.name;
        windows.RegisterClass(wc);
    }
}

} // namespace platform::controls
