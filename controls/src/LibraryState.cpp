/*
 * Holds the state shared by the library's controls and the helpers they call for fonts, brushes,
 * styles and notifications. The default font and the shade brush are made on demand and counted:
 * Join and Hold add a user, Leave and Release take one away, and the last to go deletes the
 * object. Calls must therefore be paired for each control. DefaultFont and ColourBrush hand out
 * the shared objects without counting.
 */
#include "LibraryState.h"

#include "controls/Fadro.h"
#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Painting.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <cstring>

namespace fadro {

namespace {

    LibraryState g_library;

    // A negative height asks for the character height without internal leading, not for the cell
    // height.
    constexpr int kDefaultFontHeight = -12;
    constexpr int kDefaultFontWeight = 400;
    constexpr BYTE kProofQuality = 2;
    constexpr BYTE kShiftJisCharset = 128;

    HBITMAP LoadShadeBitmap()
    {
        return LoadBitmap(InstanceOf(ControlClass::Frame), "DK_SHAD");
    }

    HBRUSH MakeShadeBrush()
    {
        const HBITMAP pattern = LoadShadeBitmap();
        if (!pattern)
            return {};
        const HBRUSH brush = CreatePatternBrush(pattern);
        // The brush keeps its own copy of the pattern, so the bitmap can go at once.
        DeleteObject(pattern);
        return brush;
    }

} // namespace

LibraryState& Library()
{
    return g_library;
}

void ResetLibrary()
{
    // Forgets the handles without deleting them, so it belongs before any control exists.
    g_library = {};
}

HINSTANCE InstanceOf(ControlClass cls)
{
    // Every class comes from this one module; any registered class names it.
    const HINSTANCE own = g_library.instance[static_cast<int>(cls)];
    if (own)
        return own;
    // Serves a class whose own slot is null; the result is null only when no class is recorded at
    // all.
    for (const HINSTANCE instance : g_library.instance)
        if (instance)
            return instance;
    return {};
}

HFONT DefaultFont()
{
    if (g_library.defaultFont)
        return g_library.defaultFont;
    LOGFONT font {};
    font.lfHeight = kDefaultFontHeight;
    font.lfWeight = kDefaultFontWeight;
    font.lfQuality = kProofQuality;
    LOGFONT system {};
    // On a system whose own font is Shift-JIS, the default font asks for that character set too,
    // so that Japanese text can be shown.
    if (GetObject(HFONT(GetStockObject(SYSTEM_FONT)), sizeof system, &system) > 0
        && system.lfCharSet == kShiftJisCharset)
        font.lfCharSet = kShiftJisCharset;
    std::strcpy(font.lfFaceName, "Helv");
    // If this fails, the null is stored and the next call tries again.
    g_library.defaultFont = CreateFontIndirect(&font);
    return g_library.defaultFont;
}

void JoinDefaultFont()
{
    ++g_library.defaultFontUsers;
}

void LeaveDefaultFont()
{
    // The first test keeps a surplus call from taking the count below zero.
    if (g_library.defaultFontUsers > 0 && --g_library.defaultFontUsers == 0 && g_library.defaultFont) {
        DeleteObject(g_library.defaultFont);
        g_library.defaultFont = {};
    }
}

// Only a change between own and default font alters the count: null to a font leaves, a font to
// null joins, and one font to another does neither. This presumes that a control without its own
// font has already joined. The previous font is returned, not deleted.
LRESULT SetControlFont(HWND hwnd, HFONT& own, WPARAM wParam, LPARAM lParam, bool erase)
{
    const HFONT previous = own;
    const HFONT font(wParam);
    if (font && !previous)
        LeaveDefaultFont();
    else if (!font && previous)
        JoinDefaultFont();
    own = font;
    if (lParam)
        InvalidateRect(hwnd, nullptr, erase);
    return static_cast<WORD>(previous);
}

HFONT FontFor(HFONT own)
{
    return own ? own : DefaultFont();
}

void HoldShadeBrush()
{
    if (!g_library.shadeBrush)
        g_library.shadeBrush = MakeShadeBrush();
    // Counted even when no brush could be made, so each holder still owes one release; the next
    // HoldShadeBrush tries again.
    ++g_library.shadeHolders;
}

void ReleaseShadeBrush()
{
    if (g_library.shadeHolders > 0 && --g_library.shadeHolders == 0 && g_library.shadeBrush) {
        DeleteObject(g_library.shadeBrush);
        g_library.shadeBrush = {};
    }
}

HBRUSH ColourBrush(COLORREF colour, bool& owned)
{
    // The shared brush belongs to its holders and must outlive this caller. When nobody holds one,
    // a temporary pattern brush is made below for the caller to delete.
    if (colour == CLR_SHADEPATTERN && g_library.shadeBrush) {
        owned = false;
        return g_library.shadeBrush;
    }
    owned = true;
    return colour == CLR_SHADEPATTERN ? MakeShadeBrush() : CreateSolidBrush(colour);
}

WORD StyleOf(HWND hwnd)
{
    return LOWORD(static_cast<uint64_t>(GetWindowLong(hwnd, GWL_STYLE)));
}

void SetStyleBits(HWND hwnd, WORD bits, bool on)
{
    const LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
    // Widened before the inversion, the mask is all ones above the low word, so the general window
    // style bits there survive.
    SetWindowLong(hwnd, GWL_STYLE, on ? (style | bits) : (style & ~static_cast<LONG_PTR>(bits)));
}

COLORREF Halved(COLORREF colour)
{
    // Halves are rounded down: 255 becomes 127.
    return RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2);
}

void SnapToEven(HWND hwnd)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    POINT origin { rect.left, rect.top };
    // GetWindowRect gives screen coordinates, but SetWindowPos expects a child's position relative
    // to its parent's client area.
    if (const HWND parent = GetParent(hwnd))
        ScreenToClient(parent, &origin);
    // Integer division rounds toward zero, also for a position left of or above the parent.
    const auto even = [](int v) { return v / 2 * 2; };
    SetWindowPos(hwnd, {}, even(origin.x), even(origin.y), even(rect.right - rect.left), even(rect.bottom - rect.top),
        SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT SetLedColour(HWND hwnd, WORD redBit, WPARAM wParam, LPARAM lParam)
{
    const auto colour = static_cast<COLORREF>(lParam);
    if (colour != RGB(255, 0, 0) && colour != RGB(0, 255, 0))
        return 1;
    SetStyleBits(hwnd, redBit, colour == RGB(255, 0, 0));
    // For the accepted colours wParam is the redraw flag; with 0 the new colour shows at the next
    // paint.
    if (wParam)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 1;
}

bool NoEmboss()
{
    // Read anew at each call; a missing file or entry counts as 0.
    return GetPrivateProfileInt("FADRO", "NOEMBOSS", 0, "FADRO.INI") != 0;
}

void SendNotifyAs(HWND parent, HWND control, WORD code)
{
    // The 16-bit layout of WM_COMMAND: the control's ID in wParam, its handle in the low word of
    // lParam and the code in the high word. The call returns only after the parent has handled it.
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
        static_cast<LPARAM>(MAKELONG(static_cast<WORD>(control), code)));
}

void SendNotify(HWND control, WORD code)
{
    SendNotifyAs(GetParent(control), control, code);
}

void PostNotify(HWND control, WORD code)
{
    // Same layout as SendNotifyAs, but queued: the parent sees it later, when the control may have
    // changed again.
    PostMessage(GetParent(control), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
        static_cast<LPARAM>(MAKELONG(static_cast<WORD>(control), code)));
}

} // namespace fadro
