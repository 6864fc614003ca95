/*
 * Runs a level meter window made of one or more bars, horizontal or vertical by window style.
 * RegisterVuClass has to run before a window can be created; WM_CREATE then builds the bars and
 * WM_DESTROY drops them. Levels arrive as UM_SETLEVELS messages, which change the bars and
 * invalidate just the range that moved, and WM_PAINT draws from the bars' state. Outside
 * BuildBars, m_bars is either null or holds every bar, so one null check covers them all.
 */
#include "sequencer/app/mixer/VuControl.h"

#include "platform/Painting.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"

#include <new>

namespace {

constexpr int kClassNameSize = 20;

} // namespace

VuControl::VuControl(int16_t maxInput, const HBITMAP* bitmaps, uint16_t barCount)
    : m_bitmaps(bitmaps)
    , m_maxInput(maxInput)
    , m_barCount(barCount)
{
}

VuControl::~VuControl()
{
    if (IsWindow(Window()))
        DestroyWindow(Window());
}

// The class name passed in is ignored: the window always gets the meter class from the resources.
HWND VuControl::CreateWindowEx(LPCSTR, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menuOrId, void* param, DWORD exStyle)
{
    char className[kClassNameSize] = {};
    if (!LoadString(ProgramInstance(), IDS_VU_CLASS, className, sizeof className))
        return HWND();
    return ObjectWindow::CreateWindowEx(
        className, windowName, style, x, y, width, height, parent, menuOrId, param, exStyle);
}

bool VuControl::BuildBars(HWND hwnd)
{
    m_bars.reset(new (std::nothrow) std::unique_ptr<MeterBar>[m_barCount]);
    if (!m_bars)
        return false;
    const bool vertical = (GetWindowLong(hwnd, GWL_STYLE) & VUS_VERTICAL) != 0;
    RECT client;
    GetClientRect(hwnd, &client);
    for (uint16_t i = 0; i < m_barCount; ++i) {
        if (vertical)
            m_bars[i].reset(new (std::nothrow) VerticalMeterBar());
        else
            m_bars[i].reset(new (std::nothrow) HorizontalMeterBar());
        if (!m_bars[i]) {
            // Drops the bars made so far, so that no half-filled array is left behind.
            m_bars.reset();
            return false;
        }
        m_bars[i]->Build(client, m_bitmaps, m_maxInput);
    }
    return true;
}

// Callers make sure that m_bars is set and bar is below m_barCount; neither is checked here.
void VuControl::SetLevel(HWND hwnd, uint16_t bar, int16_t value)
{
    int low = 0;
    int high = 0;
    if (!m_bars[bar]->SetValue(value, low, high))
        return;
    RECT range;
    m_bars[bar]->RangeRect(low, high, range);
    // FALSE leaves the background unerased, which spares the bar a flicker at each change.
    InvalidateRect(hwnd, &range, FALSE);
}

void VuControl::ResetLevels(HWND hwnd)
{
    for (uint16_t i = 0; m_bars && i < m_barCount; ++i) {
        m_bars[i]->Reset();
        InvalidateRect(hwnd, &m_bars[i]->Rect(), FALSE);
    }
}

void VuControl::Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    const bool disabled = !IsWindowEnabled(hwnd);
    for (uint16_t i = 0; m_bars && i < m_barCount; ++i)
        m_bars[i]->Paint(dc, ps.rcPaint, disabled);
    EndPaint(hwnd, &ps);
}

LRESULT VuControl::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        // An answer of -1 makes the window's creation fail.
        return BuildBars(hwnd) ? 0 : -1;
    case WM_DESTROY:
        m_bars.reset();
        break;
    // Resetting also invalidates each bar whole, so the change between enabled and disabled looks
    // gets painted.
    case WM_ENABLE:
    case UM_RESETLEVELS:
        ResetLevels(hwnd);
        return 0;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case UM_SETLEVELS: {
        const auto* values = reinterpret_cast<const int16_t*>(lParam);
        if (!values || !m_bars)
            return 0;
        // With wParam 0, lParam points to one value for each bar. Otherwise wParam is the bar's
        // number counted from 1, with a single value: 3 sets m_bars[2]. Numbers above m_barCount
        // are ignored.
        if (wParam == 0) {
            for (uint16_t i = 0; i < m_barCount; ++i)
                SetLevel(hwnd, i, values[i]);
        } else if (wParam <= m_barCount) {
            SetLevel(hwnd, static_cast<uint16_t>(wParam - 1), values[0]);
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

BOOL RegisterVuClass()
{
    char className[kClassNameSize] = {};
    if (!LoadString(ProgramInstance(), IDS_VU_CLASS, className, sizeof className))
        return FALSE;
    return RegisterObjectClass(className, 0, HICON(), HCURSOR(), HBRUSH(), nullptr, 0, 0) != 0;
}
