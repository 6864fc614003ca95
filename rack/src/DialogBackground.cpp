/*
 * Paints a dialog's client area in the button face colour, raises its edge and draws a thin frame
 * round chosen visible children. The two public functions share one painter and differ only in the
 * test they pass it: the rack test names the classes to frame, the mixer test names those to leave
 * out.
 */
#include "rack/DialogBackground.h"

#include "platform/Gdi.h"
#include "platform/Rects.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "controls/FadroImports.h"

#include <initializer_list>

namespace {

constexpr int kClassNameChars = 127;

bool IsOneOf(const char* className, std::initializer_list<const char*> names)
{
    // The comparison ignores case, so "Edit" matches "edit".
    for (const char* name : names)
        if (lstrcmpi(className, name) == 0)
            return true;
    return false;
}

bool IsBorderlessLabel(const char* className, DWORD style)
{
    return IsOneOf(className, { "static", "Num", "Emboss" }) && !(style & WS_BORDER);
}

bool FramedInRack(const char* className, DWORD style)
{
    return IsOneOf(className, { "Bitmap Button", "edit", "listbox", "scrollbar", "combobox" })
        || (IsOneOf(className, { "static", "Num", "Emboss" }) && (style & WS_BORDER));
}

// A plain "button" child is framed here but not by FramedInRack; an unbordered "static" is framed
// by neither.
bool FramedInMixer(const char* className, DWORD style)
{
    return !IsOneOf(className, { "3DFrame", "Swi", "Bitmap Slider", "QAnimWin" })
        && !IsBorderlessLabel(className, style);
}

BOOL PaintBackground(HWND hwnd, HDC dc, bool (*framed)(const char*, DWORD))
{
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &client, face);
    DeleteObject(face);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    FRAMEDRAWEXT(dc, FRF_RAISED, light, dark, TRUE, &client);
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        char className[kClassNameChars + 1];
        // Zero means the name could not be read, and the child stays unframed.
        if (!GetClassName(child, className, sizeof className))
            continue;
        if (!framed(className, static_cast<DWORD>(GetWindowLong(child, GWL_STYLE))))
            continue;
        RECT frame;
        GetWindowRect(child, &frame);
        // A RECT is two points in a row, and the null window stands for screen coordinates.
        MapWindowPoints(HWND(), hwnd, reinterpret_cast<POINT*>(&frame), 2);
        // Grown by a pixel so the frame lies just outside the child: 10 to 50 becomes 9 to 51.
        InflateRect(&frame, 1, 1);
        FRAMEDRAWEXT(dc, FRF_THIN, light, dark, FALSE, &frame);
    }
    return 1;
}

} // namespace

BOOL PaintDialogBackground(HWND hwnd, HDC dc)
{
    return PaintBackground(hwnd, dc, FramedInRack);
}

BOOL PaintMixerDialogBackground(HWND hwnd, HDC dc)
{
    return PaintBackground(hwnd, dc, FramedInMixer);
}
