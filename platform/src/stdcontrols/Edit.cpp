/*
 * Implements the edit control on top of EditBuffer, which holds the text, selection and undo
 * state. Messages arrive through Proc and reach Handle, which lets HandleCommon answer first.
 * Edits alter the buffer and then call Changed, which notifies the parent, scrolls to the caret
 * and asks for a repaint. Line layout is not stored: Lines works it out afresh from the text, font
 * and formatting rectangle. Hit testing, caret movement and painting share m_firstLine and
 * m_scrollX, so they have to apply the scroll offsets in the same way.
 */
#include "stdcontrols/Edit.h"

#include "stdcontrols/ControlPainter.h"
#include "stdcontrols/WindowData.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::controls {

namespace {

// Pixels kept free at the left and right of the client area when no formatting rectangle is set.
constexpr int kMargin = 2;
// The limit that EM_LIMITTEXT sets when it is given 0.
constexpr size_t kLargestLimit = 0xFFFF;

POINT PointOf(LPARAM lParam)
{
    // The coordinates are signed: while the mouse is captured it can be left of or above the
    // window, and 0xFFFF then means -1.
    return POINT { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))), static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
}

bool IsKeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// A memory DC with a font selected, for measuring text.
class Measurer {
public:
    explicit Measurer(const ControlWindow& control)
        : m_dc(CreateCompatibleDC(HDC()))
    {
        // The font stays selected for the object's lifetime, so a loop over many widths pays for
        // the setup once.
        if (m_dc)
            m_old = control.SelectFont(m_dc);
    }
    ~Measurer()
    {
        if (m_dc) {
            // The old font has to go back before the DC is deleted.
            SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
    }
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;

    int Width(std::string_view text) const
    {
        SIZE size;
        // Empty text and failed calls measure as 0, so callers need no error path.
        if (!m_dc || text.empty() || !GetTextExtentPoint(m_dc, text.data(), static_cast<int>(text.size()), &size))
            return 0;
        return size.cx;
    }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

} // namespace

LRESULT Edit::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DispatchToState<Edit>(hwnd, msg, wParam, lParam);
}

bool Edit::Multiline() const { return (Style() & ES_MULTILINE) != 0; }

bool Edit::ReadOnly() const { return (Style() & ES_READONLY) != 0; }

LRESULT Edit::DialogCode(LPARAM lParam) const
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // A multi-line edit with ES_WANTRETURN takes Enter for a new line instead of the default button.
    auto* msg = reinterpret_cast<const MSG*>(lParam);
    // msg is null when the question is not about a particular key, and the general code is
    // returned then.
    if (Multiline() && (Style() & ES_WANTRETURN) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        code |= DLGC_WANTALLKEYS;
    return code;
}

std::string Edit::Shown() const
{
    // The masked string is as long as the real text, so buffer positions index both alike.
    if (m_passwordChar && !Multiline())
        return std::string(m_buffer.Length(), m_passwordChar);
    return m_buffer.Text();
}

RECT Edit::Format() const
{
    // A rectangle from EM_SETRECT wins. Otherwise the client area less its margins is used, with
    // the right edge held at or beyond the left in a very narrow window.
    if (!IsRectEmpty(&m_format))
        return m_format;
    RECT client;
    GetClientRect(Hwnd(), &client);
    client.left += kMargin;
    client.right = std::max(client.left, static_cast<int>(client.right - kMargin));
    return client;
}

int Edit::Width(std::string_view text) const { return Measurer(*this).Width(text); }

std::vector<EditBuffer::Line> Edit::Lines() const
{
    if (!Multiline())
        return { EditBuffer::Line { 0, m_buffer.Length() } };
    RECT format = Format();
    // ES_AUTOHSCROLL passes 0 as the wrap width. The other case is held to at least 1, so a
    // collapsed rectangle is not mistaken for it.
    int wrap = (Style() & ES_AUTOHSCROLL) ? 0 : std::max(1, static_cast<int>(format.right - format.left));
    Measurer measurer(*this);
    return m_buffer.Lines(wrap, [&](std::string_view text) { return measurer.Width(text); });
}

int Edit::CaretX(const EditBuffer::Line& line, size_t position) const
{
    std::string shown = Shown();
    // The distance is measured from the start of the line, before scrolling. A position beyond the
    // line, such as between its CR and LF, is drawn back to the line's end.
    size_t count = std::clamp(position, line.start, line.start + line.length) - line.start;
    return Width(std::string_view(shown).substr(line.start, count));
}

int Edit::VisibleLines() const
{
    RECT format = Format();
    // Counts whole lines and gives at least 1, so paging moves on even in a tiny window. A
    // rectangle 50 pixels high with 16-pixel lines shows 3.
    return std::max(1, static_cast<int>((format.bottom - format.top) / std::max(1, LineHeight())));
}

size_t Edit::PositionAt(POINT point) const
{
    std::vector<EditBuffer::Line> lines = Lines();
    RECT format = Format();
    // A point above or below the text is clamped to the first or last line, which lets a drag
    // outside the window go on selecting.
    int row = Multiline() ? m_firstLine + (point.y - format.top) / std::max(1, LineHeight()) : 0;
    const EditBuffer::Line& line = lines[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(lines.size()) - 1))];
    std::string shown = Shown();
    Measurer measurer(*this);
    int x = point.x - format.left + m_scrollX;
    size_t best = line.start;
    int bestDistance = std::abs(x);
    // Measures each prefix of the line and keeps the nearest boundary. With 8-pixel letters, x =
    // 13 is 5 from position 1 and 3 from position 2, so 2 wins; at x = 12 the two tie and the
    // earlier one stays.
    for (size_t n = 1; n <= line.length; ++n) {
        int distance = std::abs(x - measurer.Width(std::string_view(shown).substr(line.start, n)));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = line.start + n;
        }
    }
    return best;
}

void Edit::Changed()
{
    // EN_UPDATE goes out before the repaint is requested and EN_CHANGE after. A handler may
    // destroy the control, in which case the remaining steps are dropped.
    Notify(EN_UPDATE);
    if (!IsWindow(Hwnd()))
        return;
    ScrollToCaret();
    UpdateScrollBar();
    Invalidate();
    Notify(EN_CHANGE);
}

std::string Edit::Converted(std::string_view text) const
{
    std::string out(text);
    DWORD style = Style();
    for (char& c : out) {
        // ES_UPPERCASE wins if both styles are set. The casts matter because toupper and tolower
        // are undefined for negative char values.
        if (style & ES_UPPERCASE)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (style & ES_LOWERCASE)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Replaces the text and resets scrolling without notifying anyone. WM_CREATE relies on that
// silence, while WM_SETTEXT calls Changed itself.
void Edit::SetText(LPCSTR text)
{
    std::string value = text ? text : "";
    if (!Multiline()) // a single line keeps only its first line
        value = value.substr(0, value.find_first_of("\r\n"));
    m_buffer.SetText(Converted(value));
    m_firstLine = 0;
    m_scrollX = 0;
}

LRESULT Edit::GetText(int size, LPSTR buffer) const
{
    if (!buffer || size <= 0)
        return 0;
    // size includes the terminating NUL: "hello" with size 4 copies "hel" and returns 3. The real
    // text is copied, even when a password character is shown.
    size_t n = std::min(m_buffer.Length(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, m_buffer.Text().data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

void Edit::SetSelection(LPARAM lParam)
{
    int start = static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam)));
    int end = static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam)));
    size_t length = m_buffer.Length();
    // A negative start removes the selection and leaves the caret where it is. A negative end
    // stands for the end of the text, so 0 and -1 select everything.
    if (start < 0) {
        m_buffer.Select(m_buffer.Caret(), m_buffer.Caret());
    } else {
        size_t to = end < 0 ? length : static_cast<size_t>(end);
        m_buffer.Select(static_cast<size_t>(start), to);
    }
    ScrollToCaret();
    Invalidate();
}

bool Edit::FitsUnscrolled(std::string_view text) const
{
    if (Multiline() || (Style() & ES_AUTOHSCROLL))
        return true;
    // Builds the text as it would be after the edit and measures it in the form it is shown,
    // password characters included. A single line without ES_AUTOHSCROLL cannot scroll, so wider
    // text would be out of sight.
    std::string after = m_buffer.Text();
    after.replace(m_buffer.SelectionStart(), m_buffer.SelectionEnd() - m_buffer.SelectionStart(), text);
    if (m_passwordChar)
        after.assign(after.size(), m_passwordChar);
    RECT format = Format();
    return Width(after) <= format.right - format.left;
}

void Edit::Replace(std::string_view text, bool byUser)
{
    // Conversion comes before the width test because capitals and small letters differ in width.
    std::string converted = Converted(text);
    // Typing that would not fit is refused whole and leaves the buffer untouched. EM_REPLACESEL
    // and WM_CLEAR pass false and skip this test. ReadOnly is not tested here, so callers that
    // must respect it check first.
    if (byUser && !FitsUnscrolled(converted)) {
        Notify(EN_MAXTEXT);
        return;
    }
    bool whole = m_buffer.ReplaceSelection(converted);
    Changed();
    // The change has been announced by now, and its handlers may have destroyed the window.
    if (!whole && IsWindow(Hwnd()))
        Notify(EN_MAXTEXT);
}

LRESULT Edit::LineIndex(int line) const
{
    std::vector<EditBuffer::Line> lines = Lines();
    // A negative line means the one with the caret; a line past the last gives -1.
    if (line < 0)
        line = static_cast<int>(EditBuffer::LineOf(lines, m_buffer.Caret()));
    return line < static_cast<int>(lines.size()) ? static_cast<LRESULT>(lines[static_cast<size_t>(line)].start) : -1;
}

LRESULT Edit::LineLength(int position) const
{
    std::vector<EditBuffer::Line> lines = Lines();
    // The argument is a character position, not a line number, and a negative one means the caret.
    size_t at = position < 0 ? m_buffer.Caret() : static_cast<size_t>(position);
    return static_cast<LRESULT>(lines[EditBuffer::LineOf(lines, at)].length);
}

LRESULT Edit::LineFromChar(int position) const
{
    std::vector<EditBuffer::Line> lines = Lines();
    size_t at = position < 0 ? m_buffer.Caret() : static_cast<size_t>(position);
    return static_cast<LRESULT>(EditBuffer::LineOf(lines, at));
}

LRESULT Edit::GetLine(int line, LPSTR buffer) const
{
    if (!buffer)
        return 0;
    std::vector<EditBuffer::Line> lines = Lines();
    // A single-line edit ignores the line number that was asked for.
    if (!Multiline())
        line = 0;
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return 0;
    // The first WORD of the buffer says how much it holds; the line is copied without a NUL.
    WORD room = 0;
    // The size has to be read before the copy overwrites it. memcpy is used because the caller's
    // buffer need not be aligned for a WORD.
    std::memcpy(&room, buffer, sizeof room);
    const EditBuffer::Line& l = lines[static_cast<size_t>(line)];
    size_t n = std::min<size_t>(l.length, room);
    std::memcpy(buffer, m_buffer.Text().data() + l.start, n);
    return static_cast<LRESULT>(n);
}

LRESULT Edit::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (auto common = HandleCommon(msg, wParam, lParam))
        return *common;
    HWND hwnd = Hwnd();
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Recorded once from the creation style; UpdateScrollBar goes by this field and not by the
        // window's present style.
        m_wantsScrollBar = (cs->style & WS_VSCROLL) != 0;
        if (cs->style & ES_PASSWORD)
            m_passwordChar = '*';
        // lpszName may hold a resource number in place of a pointer, and that must not be read as
        // a string.
        SetText(cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "");
        UpdateScrollBar();
        return 0;
    }
    case WM_SETTEXT:
        SetText(reinterpret_cast<LPCSTR>(lParam));
        Changed();
        return TRUE;
    case WM_GETTEXT:
        return GetText(wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_buffer.Length());
    case EM_GETSEL:
        // The start goes in the low word and the end in the high word.
        return MAKELRESULT(static_cast<WORD>(m_buffer.SelectionStart()), static_cast<WORD>(m_buffer.SelectionEnd()));
    case EM_SETSEL:
        SetSelection(lParam);
        return 0;
    case EM_REPLACESEL:
        Replace(lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false);
        return 0;
    case EM_LIMITTEXT:
        m_buffer.SetLimit(wParam ? wParam : kLargestLimit);
        return 0;
    case EM_GETMODIFY:
        return m_buffer.Modified();
    case EM_SETMODIFY:
        m_buffer.SetModified(wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(Lines().size());
    case EM_LINEINDEX:
        return LineIndex(static_cast<SHORT>(wParam));
    case EM_LINELENGTH:
        return LineLength(static_cast<SHORT>(wParam));
    case EM_LINEFROMCHAR:
        return LineFromChar(static_cast<SHORT>(wParam));
    case EM_GETLINE:
        return GetLine(static_cast<SHORT>(wParam), reinterpret_cast<LPSTR>(lParam));
    case EM_CANUNDO:
        return m_buffer.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
        // With nothing to undo, no notification is sent.
        if (!m_buffer.Undo())
            return FALSE;
        Changed();
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        m_buffer.EmptyUndo();
        return 0;
    case EM_SETREADONLY: {
        auto style = Style();
        // The style bit is the sole record of the read-only state; ReadOnly reads it back from the
        // window.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~static_cast<DWORD>(ES_READONLY)));
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        m_passwordChar = static_cast<char>(wParam);
        Invalidate();
        return 0;
    case EM_GETPASSWORDCHAR:
        // Goes through unsigned char so that a character above 127 does not come back as a
        // negative number.
        return static_cast<unsigned char>(m_passwordChar);
    case EM_GETFIRSTVISIBLELINE:
        return Multiline() ? m_firstLine : 0;
    case EM_LINESCROLL:
        if (Multiline())
            ScrollLines(static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))));
        return TRUE;
    case EM_SCROLL:
        if (Multiline())
            VerticalScroll(wParam, 0);
        return 0;
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = Format();
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // An empty rectangle makes Format return to the client area with its margins.
        if (lParam)
            m_format = *reinterpret_cast<const RECT*>(lParam);
        Invalidate();
        return 0;
    case EM_FMTLINES:
    case EM_SETTABSTOPS:
        return TRUE;
    case WM_CLEAR:
        // ReadOnly is tested here because Replace does not do it.
        if (!ReadOnly() && m_buffer.HasSelection())
            Replace({}, false);
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(lParam);
    case WM_SETFOCUS:
        // The caret, and normally the selection, are drawn according to focus, so gaining or
        // losing it needs a repaint.
        Invalidate();
        Notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus ends a drag, so later mouse moves no longer change the selection.
        if (m_tracking) {
            m_tracking = false;
            ReleaseCapture();
        }
        Invalidate();
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ButtonDown(PointOf(lParam), msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        // Extending keeps the anchor set by the button press, so the selection runs from there to
        // the mouse.
        if (m_tracking)
            MoveCaret(PositionAt(PointOf(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (m_tracking) {
            m_tracking = false;
            // The capture may already have gone to another window, and that one must keep it.
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
        Char(static_cast<char>(wParam));
        return 0;
    case WM_VSCROLL:
        // The thumb position travels in the low word of lParam, with the scroll code in wParam.
        VerticalScroll(wParam, LOWORD(static_cast<uint64_t>(lParam)));
        return 0;
    case WM_SIZE:
        // A new width can wrap the text differently, which changes the number of lines in the
        // scroll range.
        UpdateScrollBar();
        Invalidate();
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void Edit::MoveCaret(size_t position, bool extend)
{
    // Select takes the fixed end first and the caret second. Without extend both are the same
    // position, which leaves no selection.
    m_buffer.Select(extend ? m_buffer.Anchor() : position, position);
    ScrollToCaret();
    Invalidate();
}

void Edit::ButtonDown(POINT point, bool doubleClick)
{
    // A focus handler may have destroyed the control, so nothing more is done with it then.
    if (!TakeFocus())
        return;
    size_t position = PositionAt(point);
    // A double click selects the word and starts no drag, so moving the mouse afterwards leaves
    // the selection alone.
    if (doubleClick) {
        auto [start, end] = m_buffer.WordAt(position);
        m_buffer.Select(start, end);
        Invalidate();
        return;
    }
    MoveCaret(position, IsKeyDown(VK_SHIFT));
    m_tracking = true;
    SetCapture(Hwnd());
}

void Edit::KeyDown(WPARAM key)
{
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool control = IsKeyDown(VK_CONTROL);
    // Layout and caret are taken once, before anything moves; line refers into this vector and
    // toRow uses both.
    std::vector<EditBuffer::Line> lines = Lines();
    const size_t caret = m_buffer.Caret();
    const size_t row = EditBuffer::LineOf(lines, caret);
    const EditBuffer::Line& line = lines[row];
    auto toRow = [&](int target) {
        // The caret keeps its column as it goes to another line.
        target = std::clamp(target, 0, static_cast<int>(lines.size()) - 1);
        RECT format = Format();
        int x = format.left - m_scrollX + CaretX(line, caret);
        int y = format.top + (target - m_firstLine) * LineHeight();
        MoveCaret(PositionAt(POINT { x, y }), shift);
    };
    switch (key) {
    case VK_LEFT:
        // Without Shift a selection collapses to its left end. Otherwise CR LF is crossed in one
        // step, so that the caret does not stop inside the pair: in "ab\r\ncd" it goes from 4 to
        // 2.
        if (m_buffer.HasSelection() && !shift)
            MoveCaret(m_buffer.SelectionStart(), false);
        else if (control)
            MoveCaret(caret == 0 ? 0 : m_buffer.WordAt(caret - 1).first, shift);
        else
            MoveCaret(caret >= 2 && m_buffer.Text().compare(caret - 2, 2, "\r\n") == 0 ? caret - 2 : caret == 0 ? 0 : caret - 1, shift);
        return;
    case VK_RIGHT:
        // The mirror of Left: a selection collapses to its right end, and in "ab\r\ncd" the caret
        // goes from 2 to 4.
        if (m_buffer.HasSelection() && !shift)
            MoveCaret(m_buffer.SelectionEnd(), false);
        else if (control)
            MoveCaret(m_buffer.WordAt(caret).second, shift);
        else
            MoveCaret(m_buffer.Text().compare(caret, 2, "\r\n") == 0 ? caret + 2 : std::min(caret + 1, m_buffer.Length()), shift);
        return;
    case VK_HOME:
        // With Ctrl, Home and End go to the ends of the whole text; Shift extends the selection
        // either way.
        MoveCaret(control ? 0 : line.start, shift);
        return;
    case VK_END:
        MoveCaret(control ? m_buffer.Length() : line.start + line.length, shift);
        return;
    case VK_UP:
        if (Multiline())
            toRow(static_cast<int>(row) - 1);
        return;
    case VK_DOWN:
        if (Multiline())
            toRow(static_cast<int>(row) + 1);
        return;
    case VK_PRIOR:
        if (Multiline())
            toRow(static_cast<int>(row) - VisibleLines());
        return;
    case VK_NEXT:
        if (Multiline())
            toRow(static_cast<int>(row) + VisibleLines());
        return;
    case VK_DELETE:
        // Delete produces no WM_CHAR, so it is handled here, while Backspace arrives in Char.
        if (ReadOnly())
            return;
        m_buffer.DeleteForward();
        Changed();
        return;
    default:
        return;
    }
}

void Edit::Char(char c)
{
    auto code = static_cast<unsigned char>(c);
    // The beep comes before the character is examined, so control characters sound it too.
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    if (code == '\b') {
        m_buffer.DeleteBackward();
        Changed();
        return;
    }
    // A line break is stored as the pair CR LF, which the arrow keys treat as one step. A
    // single-line edit ignores Enter, and Tab below.
    if (code == '\r') {
        if (Multiline())
            Replace("\r\n", true);
        return;
    }
    if (code == '\t') {
        if (Multiline())
            Replace("\t", true);
        return;
    }
    // Drops the remaining control characters, such as the code 3 that Ctrl+C sends. The comparison
    // uses the unsigned value, so letters above 127 pass.
    if (code < ' ')
        return;
    const char text[] = { c, '\0' };
    Replace(text, true);
}

// Moves the scroll offsets just far enough to show the caret. It does not ask for a repaint; its
// callers do that afterwards.
void Edit::ScrollToCaret()
{
    std::vector<EditBuffer::Line> lines = Lines();
    size_t row = EditBuffer::LineOf(lines, m_buffer.Caret());
    if (Multiline()) {
        int first = m_firstLine;
        if (static_cast<int>(row) < first)
            first = static_cast<int>(row);
        else if (static_cast<int>(row) >= first + VisibleLines())
            first = static_cast<int>(row) - VisibleLines() + 1;
        if (first != m_firstLine) {
            m_firstLine = first;
            UpdateScrollBar();
        }
    }
    // Without the style the offset is held at 0, so text starts at the rectangle's left edge.
    if (!(Style() & ES_AUTOHSCROLL)) {
        m_scrollX = 0;
        return;
    }
    // Horizontal scrolling goes in steps of a third of the width, as it did on the original.
    RECT format = Format();
    int width = std::max(1, static_cast<int>(format.right - format.left));
    int x = CaretX(lines[row], m_buffer.Caret());
    // With width 90 and no scroll, a caret at 95 sets the offset to 35 and appears at 60. Going
    // back to x = 20 then gives 20 - 30, held at 0.
    if (x - m_scrollX >= width)
        m_scrollX = x - width + width / 3;
    else if (x < m_scrollX)
        m_scrollX = std::max(0, x - width / 3);
}

void Edit::ScrollLines(int lines)
{
    int count = static_cast<int>(Lines().size());
    // Moves the view and leaves the caret alone. The limit is the last line itself, so that line
    // can be scrolled up to the top.
    m_firstLine = std::clamp(m_firstLine + lines, 0, std::max(0, count - 1));
    UpdateScrollBar();
    Invalidate();
}

void Edit::VerticalScroll(WPARAM code, int position)
{
    switch (code) {
    case SB_LINEUP:
        ScrollLines(-1);
        break;
    case SB_LINEDOWN:
        ScrollLines(1);
        break;
    case SB_PAGEUP:
        ScrollLines(-VisibleLines());
        break;
    case SB_PAGEDOWN:
        ScrollLines(VisibleLines());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb gives an absolute line, which is turned into a distance from the present first
        // line.
        ScrollLines(position - m_firstLine);
        break;
    default:
        // Codes that scroll nothing, such as the end of a scroll, send no EN_VSCROLL.
        return;
    }
    Notify(EN_VSCROLL);
}

void Edit::UpdateScrollBar()
{
    if (!m_wantsScrollBar || !Redraw())
        return;
    int count = static_cast<int>(Lines().size());
    // The range matches the clamp in ScrollLines, so a thumb position is directly a first line.
    // The range is set without redrawing because setting the position redraws the bar.
    SetScrollRange(Hwnd(), SB_VERT, 0, std::max(0, count - 1), FALSE);
    SetScrollPos(Hwnd(), SB_VERT, m_firstLine, TRUE);
}

void Edit::Paint(HDC dc)
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    HGDIOBJ oldFont = SelectFont(dc);
    // The background has to be filled here since WM_ERASEBKGND erases nothing. CtlColor also sets
    // the DC's colours, so the grey of a disabled control must be set after it.
    ControlPainter::FillBrush(dc, client, CtlColor(dc, CTLCOLOR_EDIT));
    if (!Enabled())
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT format = Format();
    // SelectClipRgn works on a copy of the region, so this one still belongs to Paint and is
    // deleted at the end.
    HRGN clip = CreateRectRgnIndirect(&format);
    SelectClipRgn(dc, clip);
    bool showSelection = HasFocus() || (Style() & ES_NOHIDESEL);
    std::vector<EditBuffer::Line> lines = Lines();
    int height = LineHeight();
    int first = Multiline() ? m_firstLine : 0;
    // Goes on while a line's top is inside the rectangle; a last line that fits partly is drawn
    // and cut off by the clip region.
    for (int row = first, y = format.top; row < static_cast<int>(lines.size()) && y < format.bottom; ++row, y += height) {
        const EditBuffer::Line& line = lines[static_cast<size_t>(row)];
        int x = format.left - m_scrollX;
        if (Multiline() && !(Style() & ES_AUTOHSCROLL)) {
            // Alignment applies when the text wraps and does not scroll sideways. A 40-pixel line
            // centred in 100 pixels starts 30 from the left.
            int width = CaretX(line, line.start + line.length);
            if (Style() & ES_CENTER)
                x = format.left + (format.right - format.left - width) / 2;
            else if (Style() & ES_RIGHT)
                x = format.right - width;
        }
        PaintLine(dc, line, x, y, showSelection);
        // The caret is painted as a bar one pixel wide, on its own row, when the control has the
        // focus and nothing is selected.
        if (HasFocus() && !m_buffer.HasSelection() && EditBuffer::LineOf(lines, m_buffer.Caret()) == static_cast<size_t>(row)) {
            int caretX = x + CaretX(line, m_buffer.Caret());
            ControlPainter::Fill(dc, RECT { caretX, y, caretX + 1, y + height }, COLOR_WINDOWTEXT);
        }
    }
    // A null region lifts the clipping.
    SelectClipRgn(dc, HRGN());
    DeleteObject(clip);
    SelectObject(dc, oldFont);
}

void Edit::PaintLine(HDC dc, const EditBuffer::Line& line, int x, int y, bool showSelection)
{
    std::string shown = Shown();
    std::string_view text = std::string_view(shown).substr(line.start, line.length);
    // The whole line is drawn in the normal colours first, and the selected part is then painted
    // over it.
    TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
    if (!showSelection || !m_buffer.HasSelection())
        return;
    // Cuts the selection down to this line: for a line from 10 to 20 and a selection from 15 to
    // 30, 15 to 20 is highlighted. A line outside the selection gives from >= to.
    size_t from = std::max(m_buffer.SelectionStart(), line.start);
    size_t to = std::min(m_buffer.SelectionEnd(), line.start + line.length);
    if (from >= to)
        return;
    int x0 = x + CaretX(line, from);
    int x1 = x + CaretX(line, to);
    ControlPainter::Fill(dc, RECT { x0, y, x1, y + LineHeight() }, COLOR_HIGHLIGHT);
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    std::string_view selected = std::string_view(shown).substr(from, to - from);
    TextOut(dc, x0, y, selected.data(), static_cast<int>(selected.size()));
    // The next lines are drawn with the same DC and need the normal text colour back.
    SetTextColor(dc, old);
}

} // namespace platform::controls
