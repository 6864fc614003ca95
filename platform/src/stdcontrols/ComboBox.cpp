/*
 * Runs a combo box as a coordinator over two other windows, an optional edit and a list that holds
 * the items and the current selection. Handle sends item messages on to the list, while the mouse,
 * the keys and the children's notifications lead to Drop, Step and Commit, which decide when the
 * parent hears of a change. While a dropped list is open, the selection moves in the list only;
 * Commit then keeps it or puts back the one saved by Drop. Changes made by the program go through
 * Select, which updates the field without a CBN_SELCHANGE. Create must run before the rest,
 * because the geometry depends on the field height it sets.
 */
#include "stdcontrols/ComboBox.h"

#include "stdcontrols/ControlPainter.h"
#include "stdcontrols/Edit.h"
#include "stdcontrols/ListBox.h"
#include "stdcontrols/WindowData.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <algorithm>

namespace platform::controls {

namespace {

constexpr int kFieldPadding = 6;

// The words are read as signed, because a captured mouse can be left of or above the combo box: a
// low word of 0xFFF6 gives x = -10, not 65526. A list dropped above the field is reached through
// such negative y values.
POINT PointOf(LPARAM lParam)
{
    return POINT { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))), static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
}

// The list's styles that follow the combo box's.
DWORD ListStyleOf(DWORD comboStyle)
{
    // LBS_NOTIFY is set whatever the combo box's style, since ChildCommand relies on the list
    // reporting LBN_SELCHANGE and LBN_DBLCLK.
    DWORD style = LBS_NOTIFY | (comboStyle & WS_VSCROLL);
    if (comboStyle & CBS_SORT)
        style |= LBS_SORT;
    if (comboStyle & CBS_HASSTRINGS)
        style |= LBS_HASSTRINGS;
    if (comboStyle & CBS_OWNERDRAWFIXED)
        style |= LBS_OWNERDRAWFIXED;
    if (comboStyle & CBS_OWNERDRAWVARIABLE)
        style |= LBS_OWNERDRAWVARIABLE;
    if (comboStyle & CBS_DISABLENOSCROLL)
        style |= LBS_DISABLENOSCROLL;
    if (comboStyle & CBS_NOINTEGRALHEIGHT)
        style |= LBS_NOINTEGRALHEIGHT;
    return style;
}

// The messages a combo box hands straight to its list, and what the list calls them.
UINT ListMessageOf(UINT msg)
{
    switch (msg) {
    case CB_ADDSTRING:
        return LB_ADDSTRING;
    case CB_INSERTSTRING:
        return LB_INSERTSTRING;
    case CB_DELETESTRING:
        return LB_DELETESTRING;
    case CB_DIR:
        return LB_DIR;
    case CB_GETCOUNT:
        return LB_GETCOUNT;
    case CB_GETCURSEL:
        return LB_GETCURSEL;
    case CB_GETLBTEXT:
        return LB_GETTEXT;
    case CB_GETLBTEXTLEN:
        return LB_GETTEXTLEN;
    case CB_FINDSTRING:
        return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT:
        return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA:
        return LB_GETITEMDATA;
    case CB_SETITEMDATA:
        return LB_SETITEMDATA;
    case CB_SETITEMHEIGHT:
        return LB_SETITEMHEIGHT;
    case CB_GETITEMHEIGHT:
        return LB_GETITEMHEIGHT;
    default:
        return 0;
    }
}

} // namespace

LRESULT ComboBox::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DispatchToState<ComboBox>(hwnd, msg, wParam, lParam);
}

LRESULT ComboBox::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The edit's parent is the combo box, which is how this static procedure finds its state. The
    // shared pointer keeps that state alive through the call, even if a notification sent from
    // KeyDown destroys the window.
    std::shared_ptr<ComboBox> combo = StatesOf<ComboBox>().Find(GetParent(hwnd));
    WNDPROC original = combo && combo->m_editProc ? combo->m_editProc : &Edit::Proc;
    if (combo) {
        bool alt = msg == WM_SYSKEYDOWN;
        bool stepKey = wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4 || wParam == VK_PRIOR || wParam == VK_NEXT;
        // Enter and Esc are taken from the edit only while the list is down; otherwise they reach
        // the edit's own procedure. Home and End are not taken at all, so they still move the
        // caret.
        bool closeKey = combo->m_dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE);
        if ((msg == WM_KEYDOWN || alt) && (stepKey || closeKey)) {
            combo->KeyDown(wParam, alt);
            return 0;
        }
        // The edit's own dialog code is kept and the combo box's is added, so the dialog manager
        // leaves both sets of keys to the control.
        if (msg == WM_GETDLGCODE)
            return CallWindowProc(original, hwnd, msg, wParam, lParam) | combo->DialogCode();
    }
    return CallWindowProc(original, hwnd, msg, wParam, lParam);
}

bool ComboBox::DropsDown() const { return Kind() != CBS_SIMPLE; }

// Leaves the list at least one field height. With a field of 22, a request for 10 becomes 44, so
// 22 remain for the list; a request for 150 stays 150 and leaves 128.
int ComboBox::DroppedHeightFor(int height) const { return std::max(height, m_fieldHeight * 2); }

RECT ComboBox::ButtonRect() const
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    // CBS_SIMPLE has no button. The empty rectangle makes PtInRect fail in ButtonDown and makes
    // Paint skip the button.
    if (!DropsDown())
        return RECT {};
    return RECT { client.right - GetSystemMetrics(SM_CXVSCROLL), 0, client.right, m_fieldHeight };
}

// The part of the top strip left of the button. In a client area 120 wide with a 16 wide button, a
// CBS_DROPDOWNLIST field ends at 104 and a CBS_DROPDOWN edit at 100; a CBS_SIMPLE field takes the
// full 120.
RECT ComboBox::FieldRect() const
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    RECT button = ButtonRect();
    // A drop-down's edit keeps a gap before the button, as on the original.
    int right = DropsDown() ? button.left - (Kind() == CBS_DROPDOWN ? 4 : 0) : client.right;
    return RECT { 0, 0, right, m_fieldHeight };
}

int ComboBox::Selection() const { return static_cast<int>(ToList(LB_GETCURSEL, 0, 0)); }

std::string ComboBox::ItemText(int index) const
{
    // With no selection the index is -1, the list answers with a negative length, and the text
    // comes back empty. Callers can therefore pass Selection() without checking it.
    LRESULT length = ToList(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    // LB_GETTEXT also writes a terminating zero, so the buffer has one byte more than the length
    // and is trimmed afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ToList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The three windows count as one control: focus passing between the combo box, its edit and its
// list is not a loss of focus to the parent.
bool ComboBox::OwnsFocus() const
{
    HWND focus = GetFocus();
    return focus && (focus == Hwnd() || focus == m_edit || focus == m_list);
}

LRESULT ComboBox::DialogCode() const
{
    // While the list is down, Enter and Esc close it instead of ending the dialog.
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTALLKEYS : 0);
}

LRESULT ComboBox::ToList(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    // CB_ERR and LB_ERR are both -1, so callers that test for LB_ERR also catch a list that does
    // not exist.
    return m_list ? SendMessage(m_list, msg, wParam, lParam) : CB_ERR;
}

void ComboBox::Create(const CREATESTRUCT& cs)
{
    HWND hwnd = Hwnd();
    DWORD style = static_cast<DWORD>(cs.style);
    // Set before anything else, because FieldRect, DroppedHeightFor and the child windows' sizes
    // all use it.
    m_fieldHeight = LineHeight() + kFieldPadding;
    int width = cs.cx;
    if (Kind() == CBS_SIMPLE || Kind() == CBS_DROPDOWN) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        RECT field = FieldRect();
        m_edit = CreateWindow("EDIT", "", editStyle, 0, 0, DropsDown() ? field.right : width, m_fieldHeight, hwnd,
            HMENU(kEditId), cs.hInstance, nullptr);
        // The edit is subclassed after it exists, so the messages of its own creation do not pass
        // through EditProc. The previous procedure is kept, as EditProc hands on to it whatever it
        // does not use.
        if (m_edit)
            m_editProc = reinterpret_cast<WNDPROC>(SetWindowLong(m_edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
    }
    if (!DropsDown()) {
        // The CBS_SIMPLE list is a visible child that fills the height below the field.
        // LBS_NOINTEGRALHEIGHT keeps it from shrinking to whole items, and the max keeps a combo
        // box shorter than its field from asking for a negative height.
        m_list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ListStyleOf(style) | LBS_NOINTEGRALHEIGHT,
            0, m_fieldHeight, width, std::max(0, cs.cy - m_fieldHeight), hwnd, HMENU(kListId), cs.hInstance, nullptr);
        return;
    }
    // A drop-down is as tall as its field; the height given is the field's and the dropped list's.
    m_droppedHeight = DroppedHeightFor(cs.cy);
    // A popup, not a child, so that the list can extend beyond the combo box and its parent. It
    // starts hidden, and Drop places it on the screen each time.
    m_list = CreateWindow("LISTBOX", "", WS_POPUP | WS_BORDER | ListStyleOf(style), 0, 0, width,
        m_droppedHeight - m_fieldHeight, hwnd, HMENU(), cs.hInstance, nullptr);
    // The popup list is told explicitly to report to the combo box; ChildCommand and
    // ForwardOwnerDraw depend on those reports.
    if (std::shared_ptr<ListBox> list = ListBox::Find(m_list))
        list->SetNotifyTarget(hwnd);
    // This shrinks the window to its field. It comes after m_droppedHeight and m_list are set:
    // WM_WINDOWPOSCHANGING then sees a height equal to the field's and leaves the stored dropped
    // height alone.
    SetWindowPos(hwnd, HWND(), 0, 0, width, m_fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ComboBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETFONT || msg == WM_ENABLE) {
        // The edit and the list follow the combo box's font and its enabling.
        HandleCommon(msg, wParam, lParam);
        for (HWND child : { m_edit, m_list }) {
            if (child && msg == WM_SETFONT)
                SendMessage(child, WM_SETFONT, wParam, lParam);
            else if (child)
                EnableWindow(child, wParam != 0);
        }
        return 0;
    }
    // The shared handling goes first; only messages it gives no result for go on to the list table
    // and the switch.
    if (auto common = HandleCommon(msg, wParam, lParam))
        return *common;
    if (UINT listMsg = ListMessageOf(msg)) {
        LRESULT result = ToList(listMsg, wParam, lParam);
        // These can change which item is selected or what its text is, so the field is painted
        // again. The text of an edit is left as it is.
        if (msg == CB_DELETESTRING || msg == CB_INSERTSTRING || msg == CB_ADDSTRING)
            Invalidate();
        return result;
    }
    HWND hwnd = Hwnd();
    switch (msg) {
    case WM_NCCREATE: {
        // The scroll-bar styles are the list's, not the combo box's own.
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // Only the window's own style loses the bits. Create reads the style from the
        // CREATESTRUCT, where ListStyleOf still finds WS_VSCROLL for the list.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(static_cast<DWORD>(cs->style) & ~(WS_VSCROLL | WS_HSCROLL)));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_CREATE:
        Create(*reinterpret_cast<const CREATESTRUCT*>(lParam));
        // A combo box cannot work without its list, so -1 makes the window's creation fail.
        return m_list ? 0 : -1;
    case WM_WINDOWPOSCHANGING:
        // Sized later, a drop-down takes the height for its list and stays as tall as its field.
        if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam); DropsDown() && m_list && !(pos->flags & SWP_NOSIZE)) {
            // With a field of 22, a resize to 150 stores 150 for the next drop and the window
            // stays 22 high. A resize to exactly 22 is taken as the field's height alone and keeps
            // the stored 150. Before the list exists the height passes unchanged, so Create still
            // gets the full one.
            if (pos->cy != m_fieldHeight)
                m_droppedHeight = DroppedHeightFor(pos->cy);
            pos->cy = m_fieldHeight;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
        // The popup list is not a child, so it is destroyed here, while a CBS_SIMPLE list goes
        // with its parent. Once the handle is cleared, ToList answers CB_ERR to messages that
        // still arrive.
        if (DropsDown() && m_list)
            DestroyWindow(m_list);
        m_list = HWND();
        return 0;
    case CB_RESETCONTENT:
        ToList(LB_RESETCONTENT, 0, 0);
        SetFieldText("");
        return CB_OKAY;
    case CB_SETCURSEL:
        // The cast to SHORT turns an index of 0xFFFF into -1, which clears the selection.
        return Select(static_cast<SHORT>(wParam));
    case CB_SELECTSTRING: {
        LRESULT found = ToList(LB_FINDSTRING, wParam, lParam);
        return found == LB_ERR ? CB_ERR : Select(static_cast<int>(found));
    }
    case CB_LIMITTEXT:
        if (m_edit)
            SendMessage(m_edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return m_edit ? SendMessage(m_edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
        if (!m_edit)
            return CB_ERR;
        SendMessage(m_edit, EM_SETSEL, 0, lParam);
        return TRUE;
    case CB_SHOWDROPDOWN:
        Drop(wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropped;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT* rect = reinterpret_cast<RECT*>(lParam);
            GetWindowRect(hwnd, rect);
            rect->bottom = rect->top + std::max(m_droppedHeight, m_fieldHeight);
        }
        return CB_OKAY;
    case CB_SETEXTENDEDUI:
        m_extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return m_extendedUi;
    case WM_SETTEXT:
        return SetText(reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return GetText(wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return m_edit ? SendMessage(m_edit, WM_GETTEXTLENGTH, 0, 0) : static_cast<LRESULT>(ItemText(Selection()).size());
    case WM_GETDLGCODE:
        return DialogCode();
    case WM_COMMAND:
        // The low word of lParam holds the child's handle and the high word its notification code.
        ChildCommand(HWND(LOWORD(static_cast<uint64_t>(lParam))), HIWORD(static_cast<uint64_t>(lParam)));
        return 0;
    case WM_CTLCOLOR:
        // The field's and the list's colours come from the combo box's own parent.
        return NotifyTarget() ? SendMessage(NotifyTarget(), msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
        ForwardOwnerDraw(msg, wParam, lParam);
        return msg == WM_COMPAREITEM ? 0 : TRUE;
    case WM_SETFOCUS:
        // With an edit, the focus moves on to it, and its EN_SETFOCUS leads to CBN_SETFOCUS in
        // ChildCommand. Notifying here as well would tell the parent twice.
        if (m_edit) {
            SetFocus(m_edit);
            SendMessage(m_edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        } else {
            Invalidate();
            Notify(CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        // With an edit, this message also comes when WM_SETFOCUS passes the focus on, so it is
        // ignored; EN_KILLFOCUS reports the real loss.
        if (!m_edit) {
            Drop(false);
            Invalidate();
            Notify(CBN_KILLFOCUS);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ButtonDown(PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (m_tracking)
            TrackMouse(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        ButtonUp(PointOf(lParam));
        return 0;
    case WM_CANCELMODE:
        Drop(false);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        KeyDown(wParam, msg == WM_SYSKEYDOWN);
        return 0;
    case WM_CHAR:
        Char(static_cast<char>(wParam));
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Leaves the parent uninformed, as the program asked for the change itself. An index the list
// refuses gives CB_ERR, and the field is still brought in line with whatever the list then has
// selected.
LRESULT ComboBox::Select(int index)
{
    LRESULT result = ToList(LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowSelection();
    return result == LB_ERR ? CB_ERR : result;
}

void ComboBox::ShowSelection()
{
    int index = Selection();
    if (m_edit)
        SetFieldText(index >= 0 ? ItemText(index).c_str() : "");
    Invalidate();
}

void ComboBox::SetFieldText(LPCSTR text)
{
    if (m_edit) {
        // The edit sends EN_UPDATE and EN_CHANGE while its text is being set. The flag stops
        // ChildCommand from passing them on as if the user had typed.
        m_settingText = true;
        SetWindowText(m_edit, text);
        m_settingText = false;
        if (OwnsFocus())
            SendMessage(m_edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    Invalidate();
}

LRESULT ComboBox::SetText(LPCSTR text)
{
    if (m_edit) {
        SetFieldText(text);
        return TRUE;
    }
    // Without an edit, the text can only be that of an item. The search starts at -1, before the
    // first item, needs the whole text to match, and leaves the selection alone when it fails.
    LRESULT found = ToList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text ? text : ""));
    if (found == LB_ERR)
        return CB_ERR;
    Select(static_cast<int>(found));
    return TRUE;
}

LRESULT ComboBox::GetText(int size, LPSTR buffer) const
{
    if (m_edit)
        return SendMessage(m_edit, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
    if (!buffer || size <= 0)
        return 0;
    std::string text = ItemText(Selection());
    // One byte is kept for the terminating zero: "Monday" into a buffer of 5 gives "Mond" and a
    // result of 4.
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

void ComboBox::ChildCommand(HWND child, WORD code)
{
    if (child == m_edit) {
        switch (code) {
        case EN_CHANGE:
            if (!m_settingText)
                Notify(CBN_EDITCHANGE);
            return;
        case EN_UPDATE:
            if (!m_settingText)
                Notify(CBN_EDITUPDATE);
            return;
        case EN_SETFOCUS:
            Notify(CBN_SETFOCUS);
            return;
        case EN_KILLFOCUS:
            // The focus may have gone to the list or the combo box itself; closing the list then
            // would be wrong, so only focus leaving all three windows counts.
            if (!OwnsFocus()) {
                Drop(false);
                Notify(CBN_KILLFOCUS);
            }
            return;
        default:
            return;
        }
    }
    if (child == m_list) {
        switch (code) {
        case LBN_SELCHANGE:
            if (m_dropped)
                return; // the choice counts when the list closes
            ShowSelection();
            Notify(CBN_SELCHANGE);
            return;
        case LBN_DBLCLK:
            Notify(CBN_DBLCLK);
            return;
        default:
            return;
        }
    }
}

// Relabels the list's structure in place and sends the same pointer on, so what the owner fills
// in, such as an item height for WM_MEASUREITEM, reaches the list directly.
void ComboBox::ForwardOwnerDraw(UINT msg, WPARAM, LPARAM lParam)
{
    // The owner hears of the combo box, not of its list.
    HWND target = NotifyTarget();
    if (!target || !lParam)
        return;
    switch (msg) {
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = Id();
        break;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = Id();
        break;
    }
    case WM_DELETEITEM: {
        auto* item = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = Id();
        item->hwndItem = Hwnd();
        break;
    }
    // Handle passes only four messages here, so this branch is WM_COMPAREITEM.
    default: {
        auto* item = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = Id();
        item->hwndItem = Hwnd();
        break;
    }
    }
    SendMessage(target, msg, Id(), lParam);
}

void ComboBox::Drop(bool show)
{
    // Asking for the state the list is already in does nothing, so the parent does not get a
    // second CBN_DROPDOWN or CBN_CLOSEUP.
    if (!DropsDown() || !m_list || show == m_dropped)
        return;
    HWND hwnd = Hwnd();
    if (!show) {
        // The flags are cleared before the list is hidden and the capture released, so messages
        // caused by those calls find the list already closed and a nested Drop(false) returns at
        // once.
        m_dropped = false;
        m_tracking = false;
        ShowWindow(m_list, SW_HIDE);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        Invalidate();
        Notify(CBN_CLOSEUP);
        return;
    }
    // The parent hears first, so it can fill the list before the selection is saved and the list
    // shown. It may also destroy the combo box in reply, hence the check that follows.
    Notify(CBN_DROPDOWN);
    if (!IsWindow(hwnd))
        return;
    m_dropped = true;
    m_selectionAtDrop = Selection();
    RECT combo;
    GetWindowRect(hwnd, &combo);
    int height = std::max(m_droppedHeight - m_fieldHeight, m_fieldHeight);
    int y = combo.bottom;
    // Below the field when it fits on the screen, above it otherwise.
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && combo.top - height >= 0)
        y = combo.top - height;
    SetWindowPos(m_list, HWND_TOP, combo.left, y, combo.right - combo.left, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // With the capture, clicks outside the list also reach ButtonDown, which closes it.
    // SWP_NOACTIVATE above leaves the activation, and so the typing, with the combo box.
    SetCapture(hwnd);
    Invalidate();
}

// Callers reach this only with the list down. The parent hears CBN_CLOSEUP, then CBN_SELENDOK or
// CBN_SELENDCANCEL, then CBN_SELCHANGE if an accepted choice differs from the one at the drop.
// Dropped at item 2 and moved to 5, accepting reports the change; cancelling returns to 2 and
// reports none.
void ComboBox::Commit(bool accept)
{
    int chosen = Selection();
    if (!accept)
        ToList(LB_SETCURSEL, static_cast<WPARAM>(m_selectionAtDrop), 0);
    Drop(false);
    // Each notification may make the parent destroy the combo box, so the window is checked again
    // before the next one is sent.
    if (!IsWindow(Hwnd()))
        return;
    Notify(accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (accept && chosen != m_selectionAtDrop && IsWindow(Hwnd())) {
        ShowSelection();
        Notify(CBN_SELCHANGE);
    }
}

int ComboBox::ListItemAt(POINT comboPoint) const
{
    std::shared_ptr<ListBox> list = ListBox::Find(m_list);
    if (!list || !m_dropped)
        return -1;
    POINT point = comboPoint;
    // The capture delivers mouse points in the combo box's coordinates, while the list looks up
    // items in its own.
    MapWindowPoints(Hwnd(), m_list, &point, 1);
    return list->ItemAt(point);
}

void ComboBox::ButtonDown(POINT point)
{
    if (!DropsDown())
        return;
    if (m_dropped) {
        int item = ListItemAt(point);
        // A click on an item selects and accepts it; a click anywhere else, the button included,
        // cancels.
        if (item >= 0)
            ToList(LB_SETCURSEL, static_cast<WPARAM>(item), 0);
        Commit(item >= 0);
        return;
    }
    RECT button = ButtonRect();
    RECT field = FieldRect();
    // A drop-down's edit takes clicks on the field itself; only its button drops the list.
    if (!PtInRect(&button, point) && !(Kind() == CBS_DROPDOWNLIST && PtInRect(&field, point)))
        return;
    if (!OwnsFocus())
        SetFocus(m_edit ? m_edit : Hwnd());
    Drop(true);
    // Drop may have left the list closed, and then there is no drag to follow.
    m_tracking = m_dropped;
}

void ComboBox::TrackMouse(POINT point)
{
    int item = ListItemAt(point);
    if (item >= 0 && item != Selection())
        ToList(LB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

void ComboBox::ButtonUp(POINT point)
{
    // A release counts only after the press that dropped the list. The release after a click that
    // chose an item, or with a list opened by the keyboard, is ignored.
    if (!m_tracking)
        return;
    m_tracking = false;
    // Letting go over an item chooses it; anywhere else the list stays down for a click.
    if (ListItemAt(point) >= 0)
        Commit(true);
}

// Out-of-range targets stop at the ends: with 5 items, Page Down from 3 asks for 11 and lands on
// 4. An empty or absent list is left before the clamp, which needs a last index of at least 0.
void ComboBox::Step(int to)
{
    int count = static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
    if (count <= 0)
        return;
    to = std::clamp(to, 0, count - 1);
    if (to == Selection())
        return;
    ToList(LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    // With the list down this is only a preview, which Commit reports later. With it closed the
    // choice is final, and LB_SETCURSEL sends no LBN_SELCHANGE, so the field and the parent are
    // told here.
    if (m_dropped)
        return;
    ShowSelection();
    Notify(CBN_SELCHANGE);
}

void ComboBox::KeyDown(WPARAM key, bool alt)
{
    int current = Selection();
    // Tested before the switch, because Alt with an arrow opens or accepts the list instead of
    // stepping through it.
    if ((alt && (key == VK_DOWN || key == VK_UP)) || key == VK_F4) {
        if (m_dropped)
            Commit(true);
        else
            Drop(true);
        return;
    }
    switch (key) {
    case VK_UP:
        Step(current < 0 ? 0 : current - 1);
        return;
    case VK_DOWN:
        // With nothing selected, current is -1, so Down goes to item 0.
        Step(current + 1);
        return;
    case VK_PRIOR:
        Step(current - 8);
        return;
    case VK_NEXT:
        Step(current + 8);
        return;
    case VK_HOME:
        // With an edit, Home and End belong to the caret and do not move the selection.
        if (!m_edit)
            Step(0);
        return;
    case VK_END:
        if (!m_edit)
            Step(static_cast<int>(ToList(LB_GETCOUNT, 0, 0)) - 1);
        return;
    case VK_RETURN:
    case VK_ESCAPE:
        if (m_dropped)
            Commit(key == VK_RETURN);
        return;
    default:
        return;
    }
}

void ComboBox::Char(char c)
{
    // The unsigned cast lets characters from 128 up pass, as a signed char would make them
    // negative and drop them with the control codes.
    if (m_edit || static_cast<unsigned char>(c) < ' ')
        return;
    const char prefix[] = { c, '\0' };
    // The search begins after the current item and wraps round, so pressing the same letter again
    // moves through the items that start with it. If the current item is the only match, Step
    // finds no change and stays quiet.
    LRESULT found = ToList(LB_FINDSTRING, static_cast<WPARAM>(Selection()), reinterpret_cast<LPARAM>(prefix));
    if (found != LB_ERR)
        Step(static_cast<int>(found));
}

void ComboBox::Paint(HDC dc)
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    HGDIOBJ oldFont = SelectFont(dc);
    HBRUSH background = CtlColor(dc, CTLCOLOR_BTN);
    ControlPainter::FillBrush(dc, client, background);
    // Only this kind draws its own field; the others have an edit window there.
    if (Kind() == CBS_DROPDOWNLIST) {
        RECT field = FieldRect();
        ControlPainter::FillBrush(dc, field, CtlColor(dc, CTLCOLOR_EDIT));
        ControlPainter::Frame(dc, field, COLOR_WINDOWFRAME);
        RECT text = ControlPainter::Inset(field, 2);
        // While the list is down, the highlight is shown there and not in the field. The text
        // colours are set after the CtlColor call, so they replace any that it left in the DC.
        bool focused = HasFocus() && !m_dropped;
        if (focused) {
            ControlPainter::Fill(dc, text, COLOR_HIGHLIGHT);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else if (!Enabled()) {
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        }
        SetBkMode(dc, TRANSPARENT);
        std::string item = ItemText(Selection());
        RECT area { text.left + 1, text.top, text.right, text.bottom };
        DrawText(dc, item.c_str(), static_cast<int>(item.size()), &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (focused)
            DrawFocusRect(dc, &text);
    }
    RECT button = ButtonRect();
    if (!IsRectEmpty(&button)) {
        // The button looks pressed only while the mouse that dropped the list is still held.
        RECT face = ControlPainter::RaisedBox(dc, button, m_dropped && m_tracking);
        // The arrow stands on a bar, the drop-down mark of the original.
        RECT arrow = face;
        arrow.bottom -= 3;
        int colour = Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
        ControlPainter::Arrow(dc, arrow, ControlPainter::Direction::Down, colour);
        int mid = (face.left + face.right) / 2;
        // A face from 104 to 120 gives a middle of 112 and a half of 4, so the bar covers 108 to
        // 116, nine pixels centred under the arrow. The three rows taken off the arrow's area
        // leave room for it.
        int half = std::max(1, (face.right - face.left) / 4);
        ControlPainter::Fill(dc, RECT { mid - half, face.bottom - 3, mid + half + 1, face.bottom - 2 }, colour);
    }
    // The DC is the caller's, so its former font is put back.
    SelectObject(dc, oldFont);
}

} // namespace platform::controls
