// The mixer window's face: the strips' frames and track names, the row captions and the edges; and
// what the point under the mouse explains, in the one-line help or in a track-name tip.

#include "sequencer/app/mixer/MixerWindow.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/TrackNameTip.h"

#include "engine/Song.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"

#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"

#include <cstring>

namespace {

constexpr COLORREF kNameGreen = RGB(0, 255, 0);
constexpr int kTrackNameSize = 64;

struct RowCaption {
    UINT stringId;
    int y;
};
constexpr RowCaption kRowCaptions[] = {
    { 11310, 6 }, { 11311, 35 }, { 11312, 51 }, { 11313, 67 }, { 11314, 90 },
    { 11315, 108 }, { 11316, 126 }, { 11317, 148 }, { 11318, 168 }, { 11319, 268 },
};

} // namespace

// The colours are read when the object is made, and Paint makes one each time, so a change of
// system colours shows at the next paint.
MixerPens::MixerPens()
    : highlight(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)))
    , shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)))
{
}

// Neither pen may still be selected into a device context here; Paint puts the old pen back before
// its object goes out of scope.
MixerPens::~MixerPens()
{
    DeleteObject(highlight);
    DeleteObject(shadow);
}

namespace {

// Help texts by strip control kind.
constexpr int kKindHelp[8] = { 1001, 1002, 1005, 1006, 1007, 1009, 1010, 1011 };
constexpr int kThumbHelp = 1010;
constexpr int kPortFieldHelp = 1012;
constexpr int kNoHelp = -1;

// Leaves `pen` selected, so the caller must restore the old one. LineTo does not draw its end
// point, which is why SunkenFrame passes r.right + 1 to reach the pixel at r.right.
void Line(HDC dc, HPEN pen, int x1, int y1, int x2, int y2)
{
    SelectObject(dc, pen);
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

// Shadow on top and left, highlight on bottom and right, one pixel outside the rectangle.
void SunkenFrame(HDC dc, const MixerPens& pens, const RECT& r)
{
    Line(dc, pens.shadow, r.left - 1, r.bottom, r.left - 1, r.top - 1);
    Line(dc, pens.shadow, r.left - 1, r.top - 1, r.right + 1, r.top - 1);
    Line(dc, pens.highlight, r.right, r.top, r.right, r.bottom);
    Line(dc, pens.highlight, r.left - 1, r.bottom, r.right + 1, r.bottom);
}

// Strip control ids are (strip + 1) * 16 + kind: 35 is kind 3 of strip 1 and gives 1006. Kinds 8
// to 15 have no table entry and return the id itself, so ids 0 and 8 must be sorted out first. A
// point over no child yields the window itself or null, hence no help.
int HelpIdOf(HWND hwnd, HWND child)
{
    if (!child || child == hwnd)
        return kNoHelp;
    const int id = GetDlgCtrlID(child);
    if (id == 0)
        return kThumbHelp;
    if (id == 8)
        return kPortFieldHelp;
    if (id == -1 || id == 0xFFFF)
        return kNoHelp;
    const int kind = id % 16;
    return (kind & 8) ? id : kKindHelp[kind];
}

} // namespace

void MixerWindow::PaintStrip(HDC dc, const MixerPens& pens, int strip, const RECT& area)
{
    const int x = strip * kStripPitch;
    const RECT info { x + 4, 5, x + 28, 25 };
    const RECT switches { x + 4, 88, x + 28, 143 };
    const RECT cell = NameCell(strip);
    if (area.bottom > info.top)
        SunkenFrame(dc, pens, info);
    if (area.bottom > switches.top)
        SunkenFrame(dc, pens, switches);
    if (area.bottom > cell.top) {
        SunkenFrame(dc, pens, cell);
        FillRect(dc, &cell, HBRUSH(GetStockObject(BLACK_BRUSH)));
        // Lower case goes into a copy of at most 63 characters, so the track's own name stays as
        // it is; without a track or a name the cell is just black.
        char name[kTrackNameSize] = {};
        const TrackTable* table = TheSong().tracks;
        const Track* track = table ? table->At(m_strips[strip].track) : nullptr;
        if (track && track->name)
            lstrcpyn(name, track->name, sizeof name);
        AnsiLower(name);
        SetTextColor(dc, Objects().colorDisplay ? kNameGreen : RGB(255, 255, 255));
        SetBkColor(dc, RGB(0, 0, 0));
        ExtTextOut(dc, x + 6, cell.top, ETO_CLIPPED | ETO_OPAQUE, &cell, name, static_cast<UINT>(std::strlen(name)),
            nullptr);
    }
    Line(dc, pens.highlight, x, 0, x, kMixerHeight);
    Line(dc, pens.shadow, x + kStripPitch - 1, 0, x + kStripPitch - 1, kMixerHeight);
}

void MixerWindow::PaintCaptions(HDC dc, const MixerPens& pens)
{
    const int column = kMixerStrips * kStripPitch;
    Line(dc, pens.highlight, column, 0, column, kMixerHeight);
    SetBkMode(dc, TRANSPARENT);
    // Each caption is drawn twice, first in the highlight colour one pixel up and left, then in
    // the text colour, which makes it look raised. The transparent mode set above keeps the second
    // pass from wiping out the first.
    for (const RowCaption& caption : kRowCaptions) {
        char text[32] = {};
        const int length = LoadString(ProgramInstance(), caption.stringId, text, sizeof text);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        TextOut(dc, column + 6, caption.y - 1, text, length);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        TextOut(dc, column + 7, caption.y, text, length);
    }
}

void MixerWindow::Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    const HGDIOBJ oldFont = SelectObject(dc, Objects().font);
    const MixerPens pens;
    const HGDIOBJ oldPen = SelectObject(dc, pens.highlight);
    for (int i = 0; i < m_stripCount; ++i) {
        const int x = i * kStripPitch;
        // Strips wholly left of the update area are skipped; x grows with i, so the first one
        // beyond the right edge ends the loop.
        if (x + kStripPitch <= ps.rcPaint.left)
            continue;
        if (x >= ps.rcPaint.right)
            break;
        PaintStrip(dc, pens, i, ps.rcPaint);
    }
    PaintCaptions(dc, pens);
    RECT client;
    GetClientRect(hwnd, &client);
    // OpenMixerWindow makes the window kMixerHeight + 2 high, so this shadow line and the
    // highlight line below it fill the last two rows as a groove.
    Line(dc, pens.shadow, 0, kMixerHeight, client.right, kMixerHeight);
    Line(dc, pens.shadow, client.right - 1, 0, client.right - 1, kMixerHeight);
    Line(dc, pens.highlight, 0, 0, client.right, 0);
    Line(dc, pens.highlight, 0, kMixerHeight + 1, client.right, kMixerHeight + 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// True while a track-name tip is up for the point, so that the caller can stop there; otherwise
// the help line gets the id, or -1 where there is no help. A tip stays while the point is in its
// cell and is dropped once it leaves, before a new one is looked for.
bool MixerWindow::ShowPointHelp(HWND hwnd, POINT point)
{
    const int helpId = HelpIdOf(hwnd, ChildWindowFromPoint(hwnd, point));
    if (m_tip) {
        if (PtInRect(&m_tip->Cell(), point))
            return true;
        m_tip.reset();
    }
    const RECT first = NameCell(0);
    // The cells differ only in x, so strip 0 gives the row for them all.
    if (point.y >= first.top && point.y < first.bottom) {
        for (int i = 0; i < m_stripCount; ++i) {
            const RECT cell = NameCell(i);
            // An empty strip has no name to show, so the point falls through to the help line.
            if (!PtInRect(&cell, point) || m_strips[i].track < 0)
                continue;
            m_tip = std::make_unique<TrackNameTip>(m_strips[i].track, cell, hwnd, Objects().font);
            return true;
        }
    }
    if (Objects().showHelpLine)
        Objects().showHelpLine(helpId);
    return false;
}
