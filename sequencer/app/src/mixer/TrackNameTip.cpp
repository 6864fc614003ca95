/*
 * Shows a track's name in a small bordered child window laid over a mixer cell, for as long as the
 * object lives. The constructor measures the name, creates the window to fit and gives the mouse
 * capture to the mixer; the destructor undoes both. Painting looks the name up again by track
 * index, so a changed name shows at the next paint, though in the width measured at the start. The
 * font is only borrowed and has to outlive the window.
 */
#include "sequencer/app/mixer/TrackNameTip.h"

#include "sequencer/app/SequencerObjects.h"

#include "engine/Song.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"

#include <cstring>

namespace {

constexpr int kTipHeight = 16;
constexpr int kNarrowName = 21;
constexpr int kNarrowWidth = 28;
constexpr int kTextMargin = 6;
constexpr int kClassNameSize = 20;

LPCSTR TrackName(int16_t index)
{
    const TrackTable* table = TheSong().tracks;
    const Track* track = table ? table->At(index) : nullptr;
    // Never null, so callers can pass the result straight to strlen.
    return track && track->name ? track->name : "";
}

} // namespace

int TrackNameTip::WidthFor(int textWidth)
{
    // A text 21 pixels wide gets 28, and so does one of 22 (22 + 6), so the width never shrinks as
    // the text grows.
    return textWidth <= kNarrowName ? kNarrowWidth : textWidth + kTextMargin;
}

TrackNameTip::TrackNameTip(int16_t track, const RECT& cell, HWND mixer, HFONT font)
    : m_track(track)
    , m_cell(cell)
    , m_font(font)
{
    LPCSTR name = TrackName(track);
    const HDC dc = GetDC(mixer);
    // The extent depends on the font in the DC, so the font used for painting has to be selected
    // before measuring.
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE extent {};
    GetTextExtentPoint(dc, name, static_cast<int>(std::strlen(name)), &extent);
    SelectObject(dc, old);
    ReleaseDC(mixer, dc);
    char className[kClassNameSize] = {};
    LoadString(ProgramInstance(), IDS_BASE_CLASS, className, sizeof className);
    const Track* owner = TheSong().tracks ? TheSong().tracks->At(track) : nullptr;
    // Channel 0 gives 1 * 16 + 7 = 23, channel 1 gives 39. A missing track counts as channel 0.
    const int id = ((owner ? owner->channel : 0) + 1) * 16 + 7;
    Create(className, "", WS_CHILD | WS_VISIBLE | WS_BORDER, cell.left - 2, cell.top - 1, WidthFor(extent.cx),
        kTipHeight, mixer, HMENU(static_cast<WORD>(id)), nullptr);
    // The mixer, not the tip, takes the capture: it keeps getting the mouse although the tip
    // covers the cell.
    SetCapture(mixer);
}

TrackNameTip::~TrackNameTip()
{
    ReleaseCapture();
    // The window may be gone already, since a parent takes its children along when it is
    // destroyed.
    if (IsWindow(Window()))
        DestroyWindow(Window());
}

void TrackNameTip::Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const HGDIOBJ oldFont = SelectObject(dc, m_font);
    SetTextColor(dc, Objects().colorDisplay ? RGB(0, 255, 0) : RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    LPCSTR name = TrackName(m_track);
    // ETO_OPAQUE fills the whole client area with the background colour, so no separate erase is
    // needed. The frame lines are drawn over it afterwards.
    ExtTextOut(dc, client.left + 1, client.top, ETO_CLIPPED | ETO_OPAQUE, &client, name,
        static_cast<UINT>(std::strlen(name)), nullptr);
    const HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    const HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const HGDIOBJ oldPen = SelectObject(dc, light);
    MoveTo(dc, client.left, client.bottom - 1);
    LineTo(dc, client.left, client.top);
    LineTo(dc, client.right - 1, client.top);
    // The pen position survives the change of pen, so the dark lines go on from the top right
    // corner. LineTo leaves out its end point, so that corner comes out dark and the bottom left
    // one stays light.
    SelectObject(dc, dark);
    LineTo(dc, client.right - 1, client.bottom - 1);
    LineTo(dc, client.left, client.bottom - 1);
    // A pen must be out of the DC before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(light);
    DeleteObject(dark);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT TrackNameTip::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        Paint(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
