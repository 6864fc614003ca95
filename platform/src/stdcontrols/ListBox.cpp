/*
 * Runs a list box by turning window messages into changes of an item list, its selection and its
 * scroll position. Handle routes each message; mouse and keys reach SelectByUser, which changes
 * the selection silently, and its callers compare snapshots from before and after to decide on
 * LBN_SELCHANGE. Selection changes asked for by the program send no such notification. Layout is
 * not stored: rectangles, hit tests and page sizes are worked out from the top item and HeightOf.
 * Items hold either text or a bare data value, and in owner-drawn lists the notify target
 * measures, compares and paints them through messages sent in the middle of these methods.
 */
#include "stdcontrols/ListBox.h"

#include "stdcontrols/ControlPainter.h"
#include "stdcontrols/DirectoryListing.h"
#include "stdcontrols/WindowData.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <algorithm>
#include <cstring>

namespace platform::controls {

namespace {

// Heights answered by the owner are clamped to this; LB_SETITEMHEIGHT refuses larger ones.
constexpr int kMaxItemHeight = 255;

// The low 16 bits are read as signed, so both 0xFFFF and a full-width -1 give -1.
int IndexOf(WPARAM wParam) { return static_cast<SHORT>(wParam); }

int IndexOf(LPARAM lParam) { return static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))); }

// Coordinates are signed: during a captured drag the mouse can be left of or above the client
// area, and 0xFFFB must come out as -5, not 65531.
POINT PointOf(LPARAM lParam)
{
    return POINT { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))), static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
}

bool IsKeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

} // namespace

LRESULT ListBox::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DispatchToState<ListBox>(hwnd, msg, wParam, lParam);
}

std::shared_ptr<ListBox> ListBox::Find(HWND hwnd) { return StatesOf<ListBox>().Find(hwnd); }

// The extended style wins when both multiple-selection styles are set.
ListBox::Selection ListBox::SelectionKind() const
{
    DWORD style = Style();
    if (style & LBS_EXTENDEDSEL)
        return Selection::Extended;
    return (style & LBS_MULTIPLESEL) ? Selection::Multiple : Selection::Single;
}

bool ListBox::OwnerDrawn() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

bool ListBox::VariableHeights() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0; }

// Decides how the lParam of an add, insert or search is read: as a string pointer when true,
// otherwise as the item's data value.
bool ListBox::StoresStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS); }

// An item without a height of its own, or an index that is not valid, gets the shared height. The
// result is at least 1, so loops that step by it move forward.
int ListBox::HeightOf(int index) const
{
    if (VariableHeights() && m_items.Valid(index) && m_items.At(index).height > 0)
        return m_items.At(index).height;
    return std::max(1, m_itemHeight);
}

// Counts the items that fit whole below the present top: a client height of 100 with items of 16
// gives 6, the seventh being cut off. It never answers 0, even when the first item is taller than
// the window.
int ListBox::VisibleCount() const
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    int visible = 0;
    for (int i = m_items.Top(), y = 0; i < m_items.Count() && y + HeightOf(i) <= client.bottom; y += HeightOf(i), ++i)
        ++visible;
    return std::max(1, visible);
}

// Single selection lives in the current index and the other kinds in a flag on each item, so
// callers should ask here instead of reading the flag.
bool ListBox::IsSelected(int index) const
{
    if (!m_items.Valid(index))
        return false;
    return SelectionKind() == Selection::Single ? index == m_items.Current() : m_items.At(index).selected;
}

// Positions are relative to the top item, so items scrolled off above get negative ones: with top
// 5 and height 16, item 3 starts at -32. The index itself is not checked.
RECT ListBox::ItemRect(int index) const
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    int y = 0;
    if (index >= m_items.Top()) {
        for (int i = m_items.Top(); i < index; ++i)
            y += HeightOf(i);
    } else {
        for (int i = index; i < m_items.Top(); ++i)
            y -= HeightOf(i);
    }
    return RECT { 0, y, client.right, y + HeightOf(index) };
}

// An item cut off at the bottom edge still counts as hit; the blank area below the last item gives
// -1.
int ListBox::ItemAt(POINT point) const
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    if (point.x < 0 || point.x >= client.right)
        return -1;
    for (int i = m_items.Top(), y = 0; i < m_items.Count() && y < client.bottom; y += HeightOf(i), ++i)
        if (point.y >= y && point.y < y + HeightOf(i))
            return i;
    return -1;
}

ULONG_PTR ListBox::DataOf(int index) const
{
    return m_items.Valid(index) ? static_cast<ULONG_PTR>(m_items.At(index).data) : 0;
}

// Selection and double-click codes pass through here and need LBS_NOTIFY. The focus codes are sent
// by Handle whatever the style.
void ListBox::NotifyIfAsked(WORD code) const
{
    if (Style() & LBS_NOTIFY)
        Notify(code);
}

void ListBox::Create(const CREATESTRUCT& cs)
{
    m_wantsScrollBar = (cs.style & WS_VSCROLL) != 0;
    SetRedraw(!(cs.style & LBS_NOREDRAW));
    // Set before the owner is asked, because it is the default height offered to it, and before
    // shrinking, which divides by it.
    m_itemHeight = LineHeight();
    // With a fixed height the owner is asked once, here; with variable heights Measure asks for
    // each item as it is inserted.
    if (OwnerDrawn() && !VariableHeights()) {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_LISTBOX;
        measure.CtlID = Id();
        measure.itemHeight = static_cast<UINT>(m_itemHeight);
        if (HWND target = NotifyTarget())
            SendMessage(target, WM_MEASUREITEM, Id(), reinterpret_cast<LPARAM>(&measure));
        m_itemHeight = std::clamp<int>(measure.itemHeight, 1, kMaxItemHeight);
    }
    ShrinkToWholeItems();
    UpdateScrollBar();
}

void ListBox::ShrinkToWholeItems()
{
    if ((Style() & LBS_NOINTEGRALHEIGHT) || VariableHeights() || m_itemHeight <= 0)
        return;
    RECT client;
    GetClientRect(Hwnd(), &client);
    // A client height of 100 with items of 16 leaves 4 pixels over, and the window gets 4 shorter.
    // The borders keep their size, so the same amount comes off the outer height. A list no taller
    // than one item is left as it is.
    int extra = client.bottom % m_itemHeight;
    if (client.bottom <= m_itemHeight || extra == 0)
        return;
    RECT window;
    GetWindowRect(Hwnd(), &window);
    SetWindowPos(Hwnd(), HWND(), 0, 0, window.right - window.left, window.bottom - window.top - extra,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ListBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Taken before the common handling returns, because the list has more to do: UpdateScrollBar
    // does nothing while redraw is off, so the bar has to catch up when it is turned on again.
    if (msg == WM_SETREDRAW || msg == WM_SETFONT) {
        HandleCommon(msg, wParam, lParam);
        if (msg == WM_SETFONT && !OwnerDrawn())
            m_itemHeight = LineHeight();
        if (Redraw())
            UpdateScrollBar();
        return 0;
    }
    if (auto common = HandleCommon(msg, wParam, lParam))
        return *common;
    HWND hwnd = Hwnd();
    switch (msg) {
    case WM_CREATE:
        Create(*reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case LB_ADDSTRING:
        return Add(lParam);
    case LB_INSERTSTRING:
        return Insert(IndexOf(wParam), lParam);
    case LB_DELETESTRING:
        return Delete(IndexOf(wParam));
    case LB_RESETCONTENT:
        Reset();
        return 0;
    case LB_SETCURSEL:
        return SetCurrentSelection(IndexOf(wParam));
    case LB_GETCURSEL:
        // With more than one item selectable there is no single current item, so the caret stands
        // in for it.
        if (SelectionKind() != Selection::Single)
            return m_items.Caret() >= 0 ? m_items.Caret() : LB_ERR;
        return m_items.Current() >= 0 ? m_items.Current() : LB_ERR;
    case LB_GETSEL:
        return m_items.Valid(IndexOf(wParam)) ? (IsSelected(IndexOf(wParam)) ? 1 : 0) : LB_ERR;
    case LB_SETSEL:
        return SetSelection(wParam != 0, IndexOf(lParam));
    case LB_SELITEMRANGE:
        return SelectRange(wParam != 0, LOWORD(static_cast<uint64_t>(lParam)), HIWORD(static_cast<uint64_t>(lParam)));
    case LB_GETSELCOUNT:
        return SelectionKind() == Selection::Single ? LB_ERR : m_items.SelectedCount();
    case LB_GETSELITEMS:
        return GetSelectedItems(wParam, reinterpret_cast<int*>(lParam));
    case LB_GETTEXT:
        return GetText(IndexOf(wParam), reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        if (!m_items.Valid(IndexOf(wParam)))
            return LB_ERR;
        // Without strings, GetText writes a DWORD, so that is the length reported.
        return StoresStrings() ? static_cast<LRESULT>(m_items.At(IndexOf(wParam)).text.size()) : sizeof(DWORD);
    case LB_GETCOUNT:
        return m_items.Count();
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Search(IndexOf(wParam), lParam, msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        if (SelectionKind() != Selection::Single)
            return LB_ERR;
        LRESULT found = Search(IndexOf(wParam), lParam, false);
        return found == LB_ERR ? LB_ERR : SetCurrentSelection(static_cast<int>(found));
    }
    case LB_DIR:
        return Dir(wParam, reinterpret_cast<LPCSTR>(lParam));
    case LB_GETTOPINDEX:
        return m_items.Top();
    case LB_SETTOPINDEX:
        if (!m_items.Valid(IndexOf(wParam)))
            return LB_ERR;
        SetTop(IndexOf(wParam));
        return 0;
    case LB_GETITEMDATA:
        return m_items.Valid(IndexOf(wParam)) ? m_items.At(IndexOf(wParam)).data : LB_ERR;
    case LB_SETITEMDATA:
        if (!m_items.Valid(IndexOf(wParam)))
            return LB_ERR;
        m_items.At(IndexOf(wParam)).data = lParam;
        return 0;
    case LB_GETITEMRECT:
        if (!m_items.Valid(IndexOf(wParam)) || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(IndexOf(wParam));
        return 0;
    case LB_SETCARETINDEX:
        if (!m_items.Valid(IndexOf(wParam)))
            return LB_ERR;
        m_items.SetCaret(IndexOf(wParam));
        EnsureVisible(IndexOf(wParam));
        Invalidate();
        return 0;
    case LB_GETCARETINDEX:
        return SelectionKind() == Selection::Single ? m_items.Current() : m_items.Caret();
    case LB_SETITEMHEIGHT: {
        // The height is in the low word and must lie in 1 to 255. It goes to the one item when
        // heights vary, otherwise to the shared height, and then wParam is not looked at.
        int height = LOWORD(static_cast<uint64_t>(lParam));
        if (height <= 0 || height > kMaxItemHeight)
            return LB_ERR;
        if (VariableHeights()) {
            if (!m_items.Valid(IndexOf(wParam)))
                return LB_ERR;
            m_items.At(IndexOf(wParam)).height = height;
        } else {
            m_itemHeight = height;
        }
        UpdateScrollBar();
        Invalidate();
        return 0;
    }
    case LB_GETITEMHEIGHT:
        return HeightOf(IndexOf(wParam));
    case LB_SETTABSTOPS:
        return TRUE;
    case LB_GETHORIZONTALEXTENT:
        return m_horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
        m_horizontalExtent = wParam;
        return 0;
    case LB_SETCOLUMNWIDTH:
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
        UpdateScrollBar();
        return 0;
    case WM_VSCROLL:
        Scroll(wParam, LOWORD(static_cast<uint64_t>(lParam)));
        return 0;
    case WM_SETFOCUS:
        Invalidate();
        Notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus in mid-drag ends the drag like a button release, so LBN_SELCHANGE is
        // sent before LBN_KILLFOCUS.
        if (m_tracking)
            ButtonUp();
        Invalidate();
        Notify(LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ButtonDown(PointOf(lParam), msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (m_tracking)
            MouseMove(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (m_tracking)
            ButtonUp();
        return 0;
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
        Char(static_cast<char>(wParam));
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int ListBox::SortedIndexOf(const ListItem& item) const
{
    if (StoresStrings())
        return m_items.SortedIndex(item.text);
    // Items without strings are ordered by the owner, after those that compare equal or less.
    HWND target = NotifyTarget();
    COMPAREITEMSTRUCT compare;
    compare.CtlType = ODT_LISTBOX;
    compare.CtlID = Id();
    compare.hwndItem = Hwnd();
    // The new item is not in the list yet, so it has no index to give.
    compare.itemID1 = static_cast<UINT>(-1);
    compare.itemData1 = static_cast<ULONG_PTR>(item.data);
    for (int i = 0; i < m_items.Count(); ++i) {
        compare.itemID2 = static_cast<UINT>(i);
        compare.itemData2 = DataOf(i);
        // Only the sign of the low 16 bits counts. With data 10, 20, 20, 30 compared by value, a
        // new 20 gets index 3, before the 30. Without a target all compare equal and the item goes
        // last.
        LRESULT order = target ? SendMessage(target, WM_COMPAREITEM, Id(), reinterpret_cast<LPARAM>(&compare)) : 0;
        if (static_cast<SHORT>(order) < 0)
            return i;
    }
    return m_items.Count();
}

LRESULT ListBox::Add(LPARAM lParam)
{
    if (!(Style() & LBS_SORT))
        return Insert(-1, lParam);
    // This item serves only to find the place; Insert builds the one that is stored from the same
    // lParam.
    ListItem item;
    if (StoresStrings())
        item.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    else
        item.data = lParam;
    return Insert(SortedIndexOf(item), lParam);
}

LRESULT ListBox::Insert(int index, LPARAM lParam)
{
    ListItem item;
    if (StoresStrings())
        item.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    else
        item.data = lParam;
    int at = m_items.Insert(index, std::move(item));
    if (at < 0)
        return LB_ERR;
    // Measuring comes after the insertion because Measure reads the data from the stored item and
    // writes the height back to it.
    if (VariableHeights())
        Measure(at);
    UpdateScrollBar();
    Invalidate();
    return at;
}

void ListBox::Measure(int index)
{
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = Id();
    measure.itemID = static_cast<UINT>(index);
    // An owner that does not answer leaves the shared height in place.
    measure.itemHeight = static_cast<UINT>(m_itemHeight);
    measure.itemData = DataOf(index);
    if (HWND target = NotifyTarget())
        SendMessage(target, WM_MEASUREITEM, Id(), reinterpret_cast<LPARAM>(&measure));
    // Checked again, since the owner's handler may have changed the list during the message.
    if (m_items.Valid(index))
        m_items.At(index).height = std::clamp<int>(measure.itemHeight, 1, kMaxItemHeight);
}

// Must be called while the item is still in the list, because its data is looked up by index here.
void ListBox::SendDeleteItem(int index)
{
    HWND target = NotifyTarget();
    if (!OwnerDrawn() || !target)
        return;
    DELETEITEMSTRUCT item;
    item.CtlType = ODT_LISTBOX;
    item.CtlID = Id();
    item.itemID = static_cast<UINT>(index);
    item.hwndItem = Hwnd();
    item.itemData = DataOf(index);
    SendMessage(target, WM_DELETEITEM, Id(), reinterpret_cast<LPARAM>(&item));
}

LRESULT ListBox::Delete(int index)
{
    if (!m_items.Valid(index))
        return LB_ERR;
    SendDeleteItem(index);
    // The owner's handler has run by now and may itself have removed items, so Erase can still
    // fail.
    if (!m_items.Erase(index))
        return LB_ERR;
    UpdateScrollBar();
    Invalidate();
    return m_items.Count();
}

void ListBox::Reset()
{
    // The owner hears of each item, last to first, before the list is cleared, while the data can
    // still be read.
    for (int i = m_items.Count() - 1; i >= 0; --i)
        SendDeleteItem(i);
    m_items.Clear();
    UpdateScrollBar();
    Invalidate();
}

LRESULT ListBox::Search(int after, LPARAM lParam, bool exact) const
{
    int found = -1;
    if (StoresStrings()) {
        std::string_view text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        found = exact ? m_items.FindExact(after, text) : m_items.FindPrefix(after, text);
    } else {
        for (int i = 0; i < m_items.Count() && found < 0; ++i) {
            // The search starts after the given item and wraps round to end on it: with 5 items
            // and after = 3 the order is 4, 0, 1, 2, 3. An after of -1 starts at item 0. Here the
            // exact flag makes no difference.
            int index = (after + 1 + i) % m_items.Count();
            if (index >= 0 && m_items.At(index).data == lParam)
                found = index;
        }
    }
    return found >= 0 ? found : LB_ERR;
}

LRESULT ListBox::SetCurrentSelection(int index)
{
    if (SelectionKind() != Selection::Single)
        return LB_ERR;
    bool ok = m_items.SetCurrent(index);
    // The caret is taken from the list's own current index, not from the argument, so the two
    // agree even when the index was refused.
    m_items.SetCaret(m_items.Current());
    if (m_items.Current() >= 0)
        EnsureVisible(m_items.Current());
    Invalidate();
    // An index of -1 answers LB_ERR whether or not SetCurrent accepted it.
    return ok && index >= 0 ? index : LB_ERR;
}

LRESULT ListBox::SetSelection(bool select, int index)
{
    if (SelectionKind() == Selection::Single || (index != -1 && !m_items.Valid(index)))
        return LB_ERR;
    // Index -1 stands for all items. Caret and anchor stay where they are.
    for (int i = 0; i < m_items.Count(); ++i)
        if (index == -1 || i == index)
            m_items.At(i).selected = select;
    Invalidate();
    return 0;
}

LRESULT ListBox::SelectRange(bool select, int first, int last)
{
    if (SelectionKind() == Selection::Single || m_items.Count() == 0)
        return LB_ERR;
    // The ends may come in either order and the upper one is cut to the list: 7 and 2 in a list of
    // 5 set items 2 to 4. A range wholly past the end changes nothing and still returns 0.
    if (first > last)
        std::swap(first, last);
    last = std::min(last, m_items.Count() - 1);
    for (int i = first; i <= last; ++i)
        m_items.At(i).selected = select;
    Invalidate();
    return 0;
}

LRESULT ListBox::GetText(int index, LPSTR buffer) const
{
    if (!m_items.Valid(index) || !buffer)
        return LB_ERR;
    if (!StoresStrings()) {
        // The item is its data; the caller's buffer holds the original's 32 bits of it.
        auto value = static_cast<DWORD>(m_items.At(index).data);
        std::memcpy(buffer, &value, sizeof value);
        return sizeof value;
    }
    const std::string& text = m_items.At(index).text;
    // The terminating null is copied too, so the buffer needs one byte more than the length
    // returned here and by LB_GETTEXTLEN.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT ListBox::GetSelectedItems(int size, int* buffer) const
{
    if (SelectionKind() == Selection::Single)
        return LB_ERR;
    int written = 0;
    // Stops when the buffer is full, so the result is the number written, which can be less than
    // the number selected. A null buffer gives 0.
    for (int i = 0; i < m_items.Count() && written < size && buffer; ++i)
        if (m_items.At(i).selected)
            buffer[written++] = i;
    return written;
}

LRESULT ListBox::Dir(UINT attributes, LPCSTR spec)
{
    auto entries = DirectoryListing::List(spec, attributes);
    if (!entries)
        return LB_ERR;
    LRESULT last = LB_ERR;
    // Going through Add keeps LBS_SORT in force for file names too. The result is the index of the
    // last one added, or LB_ERR when the listing is empty.
    for (const std::string& entry : *entries)
        last = Add(reinterpret_cast<LPARAM>(entry.c_str()));
    return last;
}

// Reads through IsSelected, so single selection can be compared in the same way as the flags.
std::vector<bool> ListBox::SelectionSnapshot() const
{
    std::vector<bool> selected(static_cast<size_t>(m_items.Count()));
    for (int i = 0; i < m_items.Count(); ++i)
        selected[static_cast<size_t>(i)] = IsSelected(i);
    return selected;
}

// Comparing whole states means a drag that ends on the selection it began with sends nothing.
void ListBox::NotifyIfChanged(const std::vector<bool>& before)
{
    if (SelectionSnapshot() != before)
        NotifyIfAsked(LBN_SELCHANGE);
}

// Applies a click, drag or key to the selection and moves the caret, without notifying. An index
// that is not valid, such as a click below the last item, changes nothing.
void ListBox::SelectByUser(int index, bool shift, bool control)
{
    if (!m_items.Valid(index))
        return;
    switch (SelectionKind()) {
    case Selection::Single:
        m_items.SetCurrent(index);
        break;
    case Selection::Multiple:
        m_items.At(index).selected = !m_items.At(index).selected;
        break;
    case Selection::Extended:
        // Shift leaves the anchor alone, so the range can grow and shrink: with anchor 2, item 5
        // selects 2 to 5, and item 3 after that leaves 2 to 3. Control keeps what was selected
        // outside the range. Before an anchor exists, shift is ignored.
        if (shift && m_items.Anchor() >= 0) {
            if (!control)
                for (int i = 0; i < m_items.Count(); ++i)
                    m_items.At(i).selected = false;
            int first = std::min(index, m_items.Anchor());
            int last = std::max(index, m_items.Anchor());
            for (int i = first; i <= last; ++i)
                m_items.At(i).selected = true;
        } else if (control) {
            m_items.At(index).selected = !m_items.At(index).selected;
            m_items.SetAnchor(index);
        } else {
            for (int i = 0; i < m_items.Count(); ++i)
                m_items.At(i).selected = i == index;
            m_items.SetAnchor(index);
        }
        break;
    }
    m_items.SetCaret(index);
    EnsureVisible(index);
    Invalidate();
}

void ListBox::ButtonDown(POINT point, bool doubleClick)
{
    if (!TakeFocus())
        return;
    int index = ItemAt(point);
    // The first click has already moved the caret here, so the second only notifies and starts no
    // drag. A double click on another item is treated as a plain press.
    if (doubleClick && index >= 0 && index == m_items.Caret()) {
        NotifyIfAsked(LBN_DBLCLK);
        return;
    }
    // Taken before the selection changes; ButtonUp compares against it, so a whole drag sends at
    // most one LBN_SELCHANGE.
    m_beforeTracking = SelectionSnapshot();
    m_tracking = true;
    SetCapture(Hwnd());
    SelectByUser(index, IsKeyDown(VK_SHIFT), IsKeyDown(VK_CONTROL));
}

void ListBox::MouseMove(POINT point)
{
    // In this mode every item the mouse crossed would be toggled.
    if (SelectionKind() == Selection::Multiple)
        return;
    RECT client;
    GetClientRect(Hwnd(), &client);
    // ItemAt refuses points beside the list, so x is pulled back inside and a drag that strays
    // sideways goes on following the rows.
    int index = ItemAt(POINT { std::clamp<int>(point.x, 0, std::max(0, client.right - 1)), point.y });
    // Above or below the list, the selection moves on by one item and the list scrolls.
    if (index < 0 && m_items.Count() > 0)
        index = std::clamp(m_items.Caret() + (point.y < 0 ? -1 : 1), 0, m_items.Count() - 1);
    // Small movements within one item do no work. In extended mode the drag counts as shift and
    // stretches the range from the anchor set by the press.
    if (index >= 0 && index != m_items.Caret())
        SelectByUser(index, SelectionKind() == Selection::Extended, false);
}

void ListBox::ButtonUp()
{
    // Cleared before the notification: a handler that moves the focus brings WM_KILLFOCUS back
    // here, and that must not end the same drag twice.
    m_tracking = false;
    if (GetCapture() == Hwnd())
        ReleaseCapture();
    NotifyIfChanged(m_beforeTracking);
}

void ListBox::MoveCaret(int index, bool shift, bool control)
{
    if (m_items.Count() == 0)
        return;
    // Callers may pass a target past either end; it stops at the first or last item.
    index = std::clamp(index, 0, m_items.Count() - 1);
    std::vector<bool> before = SelectionSnapshot();
    // Here moving and selecting are separate: the keys move only the caret, and the space bar
    // toggles the item under it.
    if (SelectionKind() == Selection::Multiple) {
        m_items.SetCaret(index);
        EnsureVisible(index);
        Invalidate();
        return;
    }
    SelectByUser(index, shift, control && SelectionKind() == Selection::Extended);
    NotifyIfChanged(before);
}

void ListBox::KeyDown(WPARAM key)
{
    if (Style() & LBS_WANTKEYBOARDINPUT) {
        HWND target = NotifyTarget();
        // The owner answers -2 when it has dealt with the key, -1 to leave it to the list, or the
        // index of an item to go to. Without a target the answer is -1.
        auto answer = static_cast<SHORT>(target ? SendMessage(target, WM_VKEYTOITEM, key, MAKELPARAM(Hwnd().value, static_cast<WORD>(m_items.Caret()))) : -1);
        // The owner's handler may have destroyed the list, so nothing more is done with it then.
        if (answer == -2 || !IsWindow(Hwnd()))
            return;
        if (answer >= 0) {
            MoveCaret(answer, false, false);
            return;
        }
    }
    int caret = SelectionKind() == Selection::Single ? m_items.Current() : m_items.Caret();
    bool shift = IsKeyDown(VK_SHIFT);
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        // With no caret yet, both up and down land on item 0; down gets there as -1 + 1.
        MoveCaret(caret < 0 ? 0 : caret - 1, shift, false);
        return;
    case VK_DOWN:
    case VK_RIGHT:
        MoveCaret(caret + 1, shift, false);
        return;
    case VK_PRIOR:
        // A page keeps one item in common with the last: with 6 visible, page up from item 10 goes
        // to 5 and page down to 15.
        MoveCaret(caret - VisibleCount() + 1, shift, false);
        return;
    case VK_NEXT:
        MoveCaret(caret + VisibleCount() - 1, shift, false);
        return;
    case VK_HOME:
        MoveCaret(0, shift, false);
        return;
    case VK_END:
        MoveCaret(m_items.Count() - 1, shift, false);
        return;
    case VK_SPACE:
        if (SelectionKind() != Selection::Single && m_items.Valid(caret)) {
            m_items.At(caret).selected = !m_items.At(caret).selected;
            Invalidate();
            // A toggle is certain to change the selection, so no snapshots are compared.
            NotifyIfAsked(LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
}

void ListBox::Char(char c)
{
    int caret = SelectionKind() == Selection::Single ? m_items.Current() : m_items.Caret();
    if ((Style() & LBS_WANTKEYBOARDINPUT) && StoresStrings()) {
        HWND target = NotifyTarget();
        auto answer = static_cast<SHORT>(target ? SendMessage(target, WM_CHARTOITEM, static_cast<BYTE>(c), MAKELPARAM(Hwnd().value, static_cast<WORD>(caret))) : -1);
        if (answer == -2 || !IsWindow(Hwnd()))
            return;
        if (answer >= 0) {
            MoveCaret(answer, false, false);
            return;
        }
    }
    // Control characters such as Enter, Tab and Escape arrive as WM_CHAR too and must not start a
    // search.
    if (!StoresStrings() || static_cast<unsigned char>(c) < ' ')
        return;
    // A letter moves to the next item that starts with it.
    const char prefix[] = { c, '\0' };
    int found = m_items.FindPrefix(caret, prefix);
    if (found >= 0)
        MoveCaret(found, false, false);
}

void ListBox::Scroll(WPARAM code, int position)
{
    int top = m_items.Top();
    // One item less than fits, so that a line of the old page stays in view. The steps below may
    // overshoot either end because SetTop clamps them.
    int page = std::max(1, VisibleCount() - 1);
    switch (code) {
    case SB_LINEUP:
        SetTop(top - 1);
        break;
    case SB_LINEDOWN:
        SetTop(top + 1);
        break;
    case SB_PAGEUP:
        SetTop(top - page);
        break;
    case SB_PAGEDOWN:
        SetTop(top + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        SetTop(position);
        break;
    case SB_TOP:
        SetTop(0);
        break;
    case SB_BOTTOM:
        SetTop(m_items.Count());
        break;
    default:
        break;
    }
}

void ListBox::SetTop(int index)
{
    // With 20 items and 6 visible the highest top is 14, which puts the last item at the bottom of
    // the window.
    int highest = std::max(0, m_items.Count() - VisibleCount());
    index = std::clamp(index, 0, highest);
    if (index == m_items.Top())
        return;
    m_items.SetTop(index);
    UpdateScrollBar();
    Invalidate();
}

void ListBox::EnsureVisible(int index)
{
    if (!m_items.Valid(index))
        return;
    // Scrolls no further than needed: an item above becomes the top, one below the last whole
    // item. With top 0 and 6 visible, item 9 gives top 4.
    if (index < m_items.Top())
        SetTop(index);
    else if (index >= m_items.Top() + VisibleCount())
        SetTop(index - VisibleCount() + 1);
}

void ListBox::UpdateScrollBar()
{
    // While redraw is off this is skipped, which spares a long run of insertions the work; Handle
    // calls it again when redraw returns.
    if (!m_wantsScrollBar || !Redraw() || m_updatingScroll)
        return;
    // Showing or hiding the bar changes the client area, which brings WM_SIZE back here.
    m_updatingScroll = true;
    int highest = std::max(0, m_items.Count() - VisibleCount());
    if (highest == 0 && (Style() & LBS_DISABLENOSCROLL)) {
        // A range of 0 to 0 would hide the bar, so 0 to 1 keeps it on show, greyed. In the other
        // branch that hiding is how the bar goes away when everything fits.
        SetScrollRange(Hwnd(), SB_VERT, 0, 1, FALSE);
        EnableScrollBar(Hwnd(), SB_VERT, ESB_DISABLE_BOTH);
    } else {
        EnableScrollBar(Hwnd(), SB_VERT, ESB_ENABLE_BOTH);
        SetScrollRange(Hwnd(), SB_VERT, 0, highest, FALSE);
    }
    SetScrollPos(Hwnd(), SB_VERT, m_items.Top(), TRUE);
    m_updatingScroll = false;
}

void ListBox::Paint(HDC dc)
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    HGDIOBJ oldFont = SelectFont(dc);
    HBRUSH brush = CtlColor(dc, CTLCOLOR_LISTBOX);
    ControlPainter::FillBrush(dc, client, brush);
    // Read after CtlColor, which gives the owner the chance to set the colour. It is put back
    // before each item, as PaintItem changes it for selected ones.
    COLORREF text = GetTextColor(dc);
    for (int i = m_items.Top(); i < m_items.Count(); ++i) {
        RECT rect = ItemRect(i);
        if (rect.top >= client.bottom)
            break;
        SetTextColor(dc, text);
        PaintItem(dc, i, rect);
    }
    SelectObject(dc, oldFont);
}

void ListBox::PaintItem(HDC dc, int index, const RECT& rect)
{
    bool selected = IsSelected(index);
    int caret = SelectionKind() == Selection::Single ? m_items.Current() : m_items.Caret();
    bool focused = HasFocus() && index == caret;
    if (OwnerDrawn()) {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        item.CtlID = Id();
        item.itemID = static_cast<UINT>(index);
        // Selection and focus changes also repaint the item whole, so the owner sees one action
        // and tells the cases apart by itemState.
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (selected ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) | (Enabled() ? 0 : ODS_DISABLED);
        item.hwndItem = Hwnd();
        item.hDC = dc;
        item.rcItem = rect;
        item.itemData = DataOf(index);
        if (HWND target = NotifyTarget())
            SendMessage(target, WM_DRAWITEM, Id(), reinterpret_cast<LPARAM>(&item));
        // The owner draws everything for its items, the highlight and focus rectangle included.
        return;
    }
    if (selected) {
        ControlPainter::Fill(dc, rect, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!Enabled()) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    // Without this the text would paint its own background over the highlight.
    SetBkMode(dc, TRANSPARENT);
    RECT textRect { rect.left + 2, rect.top, rect.right, rect.bottom };
    const std::string& text = m_items.At(index).text;
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    if (focused)
        DrawFocusRect(dc, &rect);
}

} // namespace platform::controls
