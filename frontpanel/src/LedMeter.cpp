/*
 * Draws a level meter as a row of bars divided into segments. The constructor stores the look,
 * WM_CREATE turns it into bars fitted to the client area, and level messages then change bar
 * values and invalidate just the segments affected. Painting asks each bar for the colour of its
 * segments and fills them with brushes or copies bitmaps.
 */
#include "LedMeter.h"

#include "controls/FadroImports.h"

#include "platform/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/Windows.h"

namespace {

constexpr COLORREF kLit = RGB(0, 0xFF, 0);
constexpr COLORREF kUnlit = RGB(0, 0x7F, 0);

} // namespace

// The bitmap array is borrowed and has to outlive the meter. Brushes are made only when there are
// no bitmaps, and m_ownBrushes records whether they were created here or are stock objects, which
// must not be deleted.
LedMeter::LedMeter(int16_t maxInput, const HBITMAP* bitmaps, int barCount, int segments, int gapA, int gapB,
    int green, int yellow)
    : m_barCount(barCount)
    , m_bitmaps(bitmaps)
{
    if (!bitmaps) {
        m_ownBrushes = FRAMECOLOR() != 0;
        m_lit = m_ownBrushes ? CreateSolidBrush(kLit) : HBRUSH(GetStockObject(WHITE_BRUSH));
        m_unlit = m_ownBrushes ? CreateSolidBrush(kUnlit) : HBRUSH(GetStockObject(BLACK_BRUSH));
    }
    MeterBarLook look;
    look.bitmaps = bitmaps;
    look.maxInput = maxInput;
    look.segments = segments;
    look.gapA = gapA;
    look.gapB = gapB;
    look.green = green;
    look.yellow = yellow;
    m_look = look;
}

LedMeter::~LedMeter()
{
    // The window goes first: it paints with the brushes deleted below, and its WM_DESTROY needs
    // the object intact.
    if (IsWindow(Window()))
        DestroyWindow(Window());
    if (m_ownBrushes) {
        DeleteObject(m_lit);
        DeleteObject(m_unlit);
    }
}

HWND LedMeter::Create(
    LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent, int id, void* param)
{
    // WM_CREATE arrives inside this call, before SetWindow below, which is why the handlers work
    // with the hwnd they are given.
    HWND hwnd = CreateEx(kMeterClassName, windowName, style, x, y, width, height, parent,
        HMENU(static_cast<WORD>(id)), param, WS_EX_TRANSPARENT);
    SetWindow(hwnd);
    return hwnd;
}

// Works once per meter, as the stored look is used up at the end. False makes WM_CREATE return -1,
// and the window is not created.
bool LedMeter::BuildBars(HWND hwnd)
{
    if (!m_look || m_barCount <= 0)
        return false;
    MeterBarLook look = *m_look;
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    const bool vertical = (style & LMS_VERTICAL) != 0;
    look.peakHold = (style & LMS_PEAK) != 0;
    RECT client;
    GetClientRect(hwnd, &client);
    RECT rect {};
    int thickness;
    if (vertical) {
        // Each bar gets an equal share less the gap: a width of 50 with 2 bars and a gap of 5
        // gives bars 20 wide, at 0 to 20 and 25 to 45. Horizontal bars are stacked in the same way
        // using gapB.
        thickness = client.right / m_barCount - look.gapA;
        rect = { 0, 0, thickness, client.bottom };
    } else {
        thickness = client.bottom / m_barCount - look.gapB;
        rect = { 0, 0, client.right, thickness };
    }
    m_bars.reserve(static_cast<size_t>(m_barCount));
    for (int i = 0; i < m_barCount; ++i) {
        m_bars.emplace_back(rect, vertical, look);
        if (vertical)
            OffsetRect(&rect, thickness + look.gapA, 0);
        else
            OffsetRect(&rect, 0, thickness + look.gapB);
    }
    m_look.reset();
    return true;
}

void LedMeter::SetValue(HWND hwnd, int bar, int16_t value)
{
    MeterBar& target = m_bars[static_cast<size_t>(bar)];
    const MeterBar::Change change = target.SetValue(value);
    // Segments count from 1, so a high end of 0 can stand for "nothing changed" and no repaint is
    // asked for.
    if (change.high == 0)
        return;
    RECT r = target.SegmentsRect(change.low, change.high);
    // No erasing: the segments are painted over in full, which avoids flicker.
    InvalidateRect(hwnd, &r, FALSE);
}

void LedMeter::PaintBar(HDC dc, const MeterBar& bar, const RECT& area, HDC memory) const
{
    // -1 means that no bitmap has been selected yet; `previous` has a value only once this is 0 or
    // more.
    int selected = -1;
    HGDIOBJ previous;
    for (int n = 1; n <= bar.SegmentCount(); ++n) {
        RECT segment = bar.SegmentRect(n);
        RECT common;
        if (!IntersectRect(&common, &segment, &area))
            continue;
        const int index = bar.ColourIndex(n);
        if (!m_bitmaps) {
            // Without bitmaps the colour index is reduced to two states: 0 to 3 are unlit, 4 and
            // above lit.
            FillRect(dc, &segment, index >= 4 ? m_lit : m_unlit);
            continue;
        }
        // Neighbouring segments often share a bitmap, so it is selected only when the index
        // changes. The first selection yields the DC's own bitmap, which goes back at the end
        // because the DC serves the next bar and is then deleted.
        if (index != selected) {
            HGDIOBJ was = SelectObject(memory, m_bitmaps[index]);
            if (selected < 0)
                previous = was;
            selected = index;
        }
        BitBlt(dc, segment.left, segment.top, bar.SegmentWidth(), bar.SegmentHeight(), memory, 0, 0, SRCCOPY);
    }
    if (selected >= 0)
        SelectObject(memory, previous);
}

void LedMeter::Paint(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    // One memory DC serves all bars, and only bitmaps need it.
    HDC memory = m_bitmaps ? CreateCompatibleDC(dc) : HDC();
    for (const MeterBar& bar : m_bars)
        PaintBar(dc, bar, paint.rcPaint, memory);
    if (memory)
        DeleteDC(memory);
    EndPaint(hwnd, &paint);
}

LRESULT LedMeter::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        return BuildBars(hwnd) ? 0 : -1;
    case WM_DESTROY:
        m_bars.clear();
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
        return OnEraseBkgnd(hwnd, HDC(wParam));
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case UM_SETLEVELS: {
        const auto* values = reinterpret_cast<const int16_t*>(lParam);
        if (!values)
            return 0;
        // wParam 0 brings one value for each bar; a value n from 1 up brings a single level for
        // bar n, so 2 sets index 1. Larger numbers are ignored.
        if (wParam == 0) {
            for (int bar = 0; bar < BarCount(); ++bar)
                SetValue(hwnd, bar, values[bar]);
        } else if (wParam <= static_cast<WPARAM>(BarCount())) {
            SetValue(hwnd, static_cast<int>(wParam) - 1, *values);
        }
        return 0;
    }
    case UM_RESETLEVELS:
        for (MeterBar& bar : m_bars)
            bar.Reset();
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
