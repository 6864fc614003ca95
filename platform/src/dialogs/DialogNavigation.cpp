/*
 * Finds the next control to focus among a dialog's direct children and carries out the focus
 * change. Tab and arrow moves share Cycle and differ only in the ring they pass and the test a
 * window must meet. Focus finishes in UpdateDefaultButton, which falls back on DefaultId when the
 * focused control is no push button. Controls describe themselves through WM_GETDLGCODE, so many
 * of these calls run window procedures.
 */
#include "dialogs/DialogNavigation.h"

#include "stdcontrols/Button.h"
#include "stdcontrols/SiblingGroup.h"
#include "dialogs/DialogState.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Windows.h"

#include <algorithm>
#include <vector>

namespace platform::dialogs {

namespace {

// The handles are copied first, so loops that send messages to the children do not walk a sibling
// chain that may change meanwhile.
std::vector<HWND> ChildrenOf(HWND dialog)
{
    std::vector<HWND> children;
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        children.push_back(h);
    return children;
}

// The window's own WS_VISIBLE, so a dialog not yet shown can still be navigated.
bool Usable(HWND hwnd)
{
    auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsTabStop(HWND hwnd) { return Usable(hwnd) && (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP); }

// The next window of `ring` after `from` (or the first, or the last, when `from` is not in it)
// that passes `accept`, wrapping round; `from` itself when none does.
template <class Accept>
HWND Cycle(const std::vector<HWND>& ring, HWND from, bool previous, Accept accept)
{
    const int n = static_cast<int>(ring.size());
    if (n == 0)
        return from;
    auto at = std::find(ring.begin(), ring.end(), from);
    // A missing `from` starts one place outside the ring's end: going forward from n - 1 the first
    // step lands on 0, going back from 0 it lands on n - 1.
    int position = at != ring.end() ? static_cast<int>(at - ring.begin()) : previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // one: with n = 4, one step back from 0 gives -1, then 3.
        int index = ((position + (previous ? -step : step)) % n + n) % n;
        if (accept(ring[static_cast<size_t>(index)]))
            return ring[static_cast<size_t>(index)];
    }
    return from;
}

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

} // namespace

HWND DialogNavigation::NextTabItem(HWND dialog, HWND control, bool previous)
{
    return Cycle(ChildrenOf(dialog), ChildOf(dialog, control), previous, IsTabStop);
}

HWND DialogNavigation::NextGroupItem(HWND dialog, HWND control, bool previous)
{
    HWND child = ChildOf(dialog, control);
    if (!child)
        child = GetWindow(dialog, GW_CHILD);
    // Arrows need only a usable control, not a tab stop, so they reach radio buttons that Tab
    // passes over.
    return Cycle(controls::SiblingGroup::Of(child), child, previous, Usable);
}

HWND DialogNavigation::ChildOf(HWND dialog, HWND hwnd)
{
    for (HWND h = hwnd; h && IsWindow(h); h = GetParent(h)) {
        HWND parent = GetParent(h);
        if (parent == dialog && (GetWindowLong(h, GWL_STYLE) & WS_CHILD))
            return h;
        // GetParent of a popup gives its owner, so the climb stops at a window without WS_CHILD; a
        // popup owned by the dialog is not taken for its child.
        if (!(GetWindowLong(h, GWL_STYLE) & WS_CHILD))
            return HWND();
    }
    return HWND();
}

LRESULT DialogNavigation::DialogCode(HWND control, const MSG* msg)
{
    return control ? SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)) : 0;
}

void DialogNavigation::Focus(HWND dialog, HWND control)
{
    if (!control || !IsWindow(control))
        return;
    // A top-level dialog not shown yet keeps the choice until it is activated; one already active (its
    // procedure activated it) hears of no later activation, so it takes the focus now.
    if (IsWindowVisible(dialog) || (GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) || GetActiveWindow() == dialog)
        SetFocus(control);
    else
        DialogState(dialog).SetSavedFocus(control);
    // SetFocus sends focus messages whose handlers may destroy the control.
    if (!IsWindow(control))
        return;
    // Selects from 0 to 0x7FFF (32767), the start in the low word and the end in the high one.
    if (DialogCode(control) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    UpdateDefaultButton(dialog, control);
}

void DialogNavigation::UpdateDefaultButton(HWND dialog, HWND focus)
{
    HWND target;
    if (IsPushButton(DialogCode(focus))) {
        target = focus;
    } else {
        LRESULT id = DefaultId(dialog);
        target = HIWORD(static_cast<uint64_t>(id)) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(static_cast<uint64_t>(id))) : HWND();
    }
    // The target is settled before an outline is cleared, because DefaultId may itself search for
    // the outlined button. BM_SETSTYLE goes only to real buttons, as another class may answer with
    // the same code bits.
    for (HWND child : ChildrenOf(dialog))
        if (child != target && (DialogCode(child) & DLGC_DEFPUSHBUTTON) && controls::Button::IsButton(child))
            SendMessage(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (target && (DialogCode(target) & DLGC_UNDEFPUSHBUTTON) && controls::Button::IsButton(target))
        SendMessage(target, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// An id that was set wins over the search. The high word tells an id from the plain 0 that means
// no default, so callers must test it before using the low word.
LRESULT DialogNavigation::DefaultId(HWND dialog)
{
    DialogState state(dialog);
    if (state.HasDefaultId())
        return MAKELRESULT(state.DefaultId(), DC_HASDEFID);
    for (HWND child : ChildrenOf(dialog))
        if (DialogCode(child) & DLGC_DEFPUSHBUTTON)
            return MAKELRESULT(static_cast<WORD>(GetDlgCtrlID(child)), DC_HASDEFID);
    return 0;
}

} // namespace platform::dialogs
