// "Sli" and "SliThumb": the drawn slider, its bars and rails in the text colour, end zones that
// step by one, and a thumb with a flat face and a coloured centre line.

#include "ControlRecord.h"
#include "FramePainters.h"
#include "SliderCore.h"
#include "WindowProcedures.h"

#include "platform/Dialogs.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"

#include <cstring>

namespace fadro {

namespace {

    // Gives the generic slider procedures the parts of a slider drawn with pens and brushes,
    // through the kDrawnSlider table. Geometry turns style bits into end zones, track and thumb
    // track; Paint draws within the track, and ThumbRect takes the thumb's size from its track and
    // its place from ThumbStart. Lengths along a vertical slider pass through Aspect, so
    // proportions hold where pixels are not square. The thumb reads its colours from its slider's
    // record, but keeps its font in its own, with a flag telling whether it must delete it.
    constexpr int kAspectNumeratorMetric = SM_CYVSCROLL;
    constexpr int kAspectDenominatorMetric = SM_CXHSCROLL;

    // A length along a vertical slider scaled by the aspect of the display, in unsigned 16 bits.
    int Aspect(int length)
    {
        const auto a = static_cast<uint16_t>(GetSystemMetrics(kAspectNumeratorMetric));
        const auto b = static_cast<uint16_t>(GetSystemMetrics(kAspectDenominatorMetric));
        // Avoids dividing by zero when the metric is not available; the length then stays
        // unscaled.
        if (b == 0)
            return length;
        // With metrics 20 and 16 a length of 40 becomes 800 / 16 = 50. The product is cut to 16
        // bits before the division, so the result is in proportion only while length * a stays
        // below 65536.
        return static_cast<uint16_t>(static_cast<uint16_t>(length * a) / b);
    }

    int ZoneLength(WORD style, int length, int width)
    {
        // A slider at most twice as long as wide takes its zones from the length, so they cannot
        // use it up. At 200 by 20 the zones are 6 or 20 long, at 36 by 20 they are 4 or 9.
        const bool shortSlider = length <= 2 * width;
        // Both end bits together name no length; the short zones serve.
        if (style & SLIS_SMALLENDS)
            return shortSlider ? length / 8 : width / 3;
        if (style & SLIS_LARGEENDS)
            return shortSlider ? length / 4 : width;
        return 0;
    }

    void Geometry(HWND slider, SliderData& data, int w, int h, RECT& thumbTrack)
    {
        const WORD style = StyleOf(slider);
        const bool vertical = style & SLIS_VERTICAL;
        const int length = vertical ? h : w;
        const int width = vertical ? w : h;
        const int z = ZoneLength(style, length, width);
        // Rails reach one pixel into each end zone, which closes the gap between rail and zone.
        // The thumb's track does the same whenever an end style is set.
        const int r = (style & SLIS_RAILS) ? 1 : 0;
        const int e = (style & (SLIS_SMALLENDS | SLIS_LARGEENDS)) ? 1 : 0;
        // A square thumb is wider than the slider: 13 * 16 / 8 = 26 for a width of 16. The extra
        // 10 pixels stick out to the right of a vertical slider and above a horizontal one, where
        // thumbTrack starts at -10.
        const int across = (style & SLIS_THUMBSQUARE) ? 13 * width / 8 : width;
        const bool frame = style & SLIS_FRAME;
        if (vertical) {
            const int zv = Aspect(z);
            data.minZone = RECT { 0, 0, width, frame ? 1 : zv };
            data.maxZone = RECT { 0, length - (frame ? 1 : zv), width, length };
            // With small ends, rails, no frame and square pixels, a slider 200 long and 20 wide
            // has z = 6: the zones take 0 to 6 and 194 to 200, and the track runs from 5 to 195.
            data.track = RECT { 0, zv - r, width, length - zv + r };
            if (frame)
                InflateRect(&data.track, 0, -1);
            thumbTrack = RECT { 0, zv - e, across, length - zv + e };
        } else {
            data.minZone = RECT { 0, 0, z, width };
            data.maxZone = RECT { length - z, 0, length, width };
            data.track = RECT { z - r, 0, length - z + r, width };
            if (frame)
                InflateRect(&data.track, -1, 0);
            thumbTrack = RECT { z - e, width - across, length - z + e, width };
        }
    }

    void Paint(HWND slider, HDC dc, const SliderData& data)
    {
        const WORD style = StyleOf(slider);
        const bool frame = style & SLIS_FRAME;
        if (frame)
            FRAMEPAINTEXT(slider, dc, FRF_THIN, data.colours.highlight, data.colours.shadow, 0);
        // Pen and brush share the text colour, so Rectangle draws solid bars without a visible
        // outline.
        const HPEN pen = CreatePen(PS_SOLID, 1, data.colours.text);
        const HBRUSH brush = CreateSolidBrush(data.colours.text);
        const HPEN oldPen = SelectObject(dc, pen);
        const HBRUSH oldBrush = SelectObject(dc, brush);
        RECT t = data.track;
        if (frame)
            InflateRect(&t, -1, -1);
        // Comparing both bits with one value draws bars only when that choice stands alone.
        const bool oneBar = (style & (SLIS_ONEBAR | SLIS_TWOBARS)) == SLIS_ONEBAR;
        const bool twoBars = (style & (SLIS_ONEBAR | SLIS_TWOBARS)) == SLIS_TWOBARS;
        if (style & SLIS_VERTICAL) {
            const int w = t.right - t.left;
            const int mid = t.left + w / 2;
            // One unit of bar thickness. An unframed track 24 wide with square pixels gives 3: a
            // single bar covers 3 pixels each side of the middle, and a pair lies 3 to 6 pixels
            // away from it.
            const int c = frame ? 1 : Aspect(w) / 8;
            if (oneBar)
                Rectangle(dc, mid - c, t.top, mid + c, t.bottom);
            if (twoBars) {
                Rectangle(dc, mid - 2 * c, t.top, mid - c, t.bottom);
                Rectangle(dc, mid + c, t.top, mid + 2 * c, t.bottom);
            }
            if (style & SLIS_RAILS) {
                for (const int x : { t.left, t.right - 1 }) {
                    MoveTo(dc, x, t.top);
                    LineTo(dc, x, t.bottom - 1);
                }
            }
        } else {
            const int h = t.bottom - t.top;
            const int mid = t.top + h / 2;
            const int c = frame ? 0 : h / 8;
            if (oneBar)
                Rectangle(dc, t.left, mid - c, t.right, mid + c);
            if (twoBars) {
                Rectangle(dc, t.left, mid - 2 * c, t.right, mid - c);
                Rectangle(dc, t.left, mid + c, t.right, mid + 2 * c);
            }
            if (style & SLIS_RAILS) {
                for (const int y : { t.top, t.bottom - 1 }) {
                    MoveTo(dc, t.left, y);
                    LineTo(dc, t.right, y);
                }
            }
        }
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }

    // The order of the tests decides when several bits are set: square, then wide, then frame. In
    // a track 200 by 20 they give 20, 30 and 20, and a plain thumb 10. In a short track of 36 by
    // 20, square and wide give 24 and plain gives 9.
    int ThumbLength(WORD style, int trackLength, int trackWidth)
    {
        const bool shortTrack = trackLength <= 2 * trackWidth;
        if (style & SLIS_THUMBSQUARE)
            return shortTrack ? 2 * trackLength / 3 : trackWidth;
        if (style & SLIS_THUMBWIDE)
            return shortTrack ? 2 * trackLength / 3 : 3 * trackWidth / 2;
        if (style & SLIS_FRAME)
            return trackWidth;
        return shortTrack ? trackLength / 4 : trackWidth / 2;
    }

    RECT ThumbRect(HWND thumb, const ThumbData& data)
    {
        const WORD style = StyleOf(thumb);
        const RECT& t = data.track;
        RECT r = t;
        if (style & SLIS_VERTICAL) {
            const int length = t.bottom - t.top;
            const int k = Aspect(ThumbLength(style, length, t.right - t.left));
            r.top = ThumbStart(data, t.top, length, k);
            // Rounds the length to an odd number so that the thumb has a centre pixel: 10 and 11
            // both give 11. ThumbStart was given k itself.
            r.bottom = r.top + 2 * (k / 2) + 1;
        } else {
            const int length = t.right - t.left;
            const int k = ThumbLength(style, length, t.bottom - t.top);
            r.left = ThumbStart(data, t.left, length, k);
            r.right = r.left + 2 * (k / 2) + 1;
        }
        // Trims one pixel left and right in both orientations, so it narrows a vertical thumb but
        // shortens a horizontal one.
        if (style & SLIS_FRAME)
            InflateRect(&r, -1, 0);
        return r;
    }

    // A font for the client, sized to the thumb; the library draws nothing with it.
    void MakeFont(HWND thumb, ThumbData& data)
    {
        RECT r;
        GetClientRect(thumb, &r);
        const bool vertical = StyleOf(thumb) & SLIS_VERTICAL;
        const int across = vertical ? r.right : r.bottom;
        const int along = vertical ? r.bottom : r.right;
        const HFONT font = CreateFont(across / 4, along / 6, 0, 0, 400, 0, 0, 0, 0, 3, 2, 2, 0x30, "Helv");
        // The old font is given up only after the new one exists, so a failure leaves the thumb as
        // it was.
        if (!font)
            return;
        // A font that is not owned belongs to someone else, or to the system, and must not be
        // deleted here.
        if ((data.flags & kOwnsFont) && data.font)
            DeleteObject(data.font);
        data.font = font;
        data.flags |= kOwnsFont;
    }

    void PaintThumb(HWND thumb, HDC dc, const ThumbData& data)
    {
        const SliderData* owner = OwnerOf(data);
        const WORD style = StyleOf(thumb);
        // Without the frame style nothing is painted here, and the thumb shows only what
        // EraseThumb filled in.
        if (!owner || !(style & SLIS_FRAME))
            return;
        const ControlColours& colours = owner->colours;
        RECT r;
        GetClientRect(thumb, &r);
        const HBRUSH face = CreateSolidBrush(colours.face);
        const HBRUSH oldBrush = SelectObject(dc, face);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, oldBrush);
        DeleteObject(face);
        FRAMEPAINTEXT(thumb, dc, FRF_RAISED, colours.highlight, colours.shadow, 0);
        InflateRect(&r, -3, -3);
        FRAMEDRAWEXT(dc, FRF_THIN, colours.highlight, colours.shadow, 0, &r);
        // Makes right and bottom the last column and row of the inner frame, so the line below,
        // whose end point LineTo leaves out, stops just short of it.
        --r.right;
        --r.bottom;
        const HPEN line = CreatePen(PS_SOLID, 1, (style & SLIS_BLUELINE) ? RGB(0, 0, 255) : RGB(255, 0, 0));
        const HPEN oldPen = SelectObject(dc, line);
        // Works out to half the client height: for 21 rows, r.top is 3 and r.bottom is 17, so y =
        // 3 - 1 + 8 = 10, the middle row.
        const int y = r.top - 1 + r.bottom / 2;
        MoveTo(dc, r.left + 1, y);
        LineTo(dc, r.right, y);
        SelectObject(dc, oldPen);
        DeleteObject(line);
    }

    LRESULT EraseThumb(HWND thumb, HDC dc, const ThumbData& data)
    {
        if (const SliderData* owner = OwnerOf(data))
            FillControlBackground(thumb, dc, owner->colours.face);
        // Reports the background as done even without an owner, when nothing was filled.
        return 1;
    }

    bool InStandardDialog(HWND hwnd)
    {
        // Starts empty so that a failed GetClassName compares as unequal. A name longer than the
        // buffer is cut, but still cannot match the dialog class.
        char name[16] = "";
        GetClassName(GetParent(hwnd), name, sizeof name);
        return std::strcmp(name, "#32770") == 0;
    }

    bool CreateThumb(HWND slider, SliderData& data)
    {
        // As with the bitmap slider, the thumb is a sibling that inherits the low style word and
        // receives the slider's handle. WS_VISIBLE is not passed on, so the thumb stays hidden
        // until ShowWindow.
        const DWORD style = static_cast<DWORD>(GetWindowLong(slider, GWL_STYLE));
        data.thumb = CreateWindow(kSliThumbClass, "", WS_CHILD | (style & WS_CLIPSIBLINGS) | LOWORD(style), 0, 0, 0, 0,
            GetParent(slider), HMENU(), HINSTANCE(GetWindowWord(slider, GWW_HINSTANCE)),
            reinterpret_cast<void*>(uintptr_t { slider.value }));
        if (!data.thumb)
            return false;
        // In a standard dialog the thumb keeps its place in the tab order, below the slider.
        if (!InStandardDialog(slider))
            SetWindowPos(data.thumb, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ShowWindow(data.thumb, SW_SHOW);
        return true;
    }

    // Empty because this kind keeps no shared pictures; its pens and brushes are freed in the call
    // that makes them.
    void Destroyed(HWND)
    {
    }

    // Positional, in the order of SliderKind.
    const SliderKind kDrawnSlider {
        ControlClass::Sli,
        ControlClass::SliThumb,
        kSliThumbClass,
        false,
        true,
        Geometry,
        Paint,
        ThumbRect,
        PaintThumb,
        MakeFont,
        EraseThumb,
        CreateThumb,
        Destroyed,
    };

    // Replaces the font without deleting the old one. The result holds the old handle in the low
    // word and 1 in the high word if the thumb owned it, which passes the duty to delete it to the
    // caller. An owned font 0x1234 returns 0x00011234, and no font returns 0. Bit 0 of lParam
    // makes the thumb owner of the new font.
    LRESULT SetThumbFont(HWND thumb, WPARAM wParam, LPARAM lParam)
    {
        ThumbData* data = RecordOf<ThumbData>(thumb);
        if (!data)
            return 0;
        const HFONT previous = data->font;
        const WORD owned = (data->flags & kOwnsFont) ? 1 : 0;
        data->font = HFONT(wParam);
        data->flags = static_cast<WORD>((data->flags & ~kOwnsFont) | ((lParam & 1) ? kOwnsFont : 0));
        InvalidateRect(thumb, nullptr, TRUE);
        UpdateWindow(thumb);
        return previous ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(previous), owned)) : 0;
    }

} // namespace

} // namespace fadro

extern "C" LRESULT SLIDERWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return fadro::SliderProc(fadro::kDrawnSlider, hwnd, msg, wParam, lParam);
}

extern "C" LRESULT THUMBWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE) {
        const LRESULT result = fadro::ThumbProc(fadro::kDrawnSlider, hwnd, msg, wParam, lParam);
        // Runs after ThumbProc, because the record has to exist before the font can be stored. A
        // creation that left no record is skipped.
        if (fadro::ThumbData* data = fadro::RecordOf<fadro::ThumbData>(hwnd))
            data->font = GetStockObject(SYSTEM_FONT);
        return result;
    }
    if (msg == CM_SETTHUMBFONT)
        return fadro::SetThumbFont(hwnd, wParam, lParam);
    if (msg == CM_GETTHUMBFONT) {
        const fadro::ThumbData* data = fadro::RecordOf<fadro::ThumbData>(hwnd);
        // Returns the bare handle without the ownership word, so the caller must not take it as a
        // font to delete.
        return data ? static_cast<WORD>(data->font) : 0;
    }
    return fadro::ThumbProc(fadro::kDrawnSlider, hwnd, msg, wParam, lParam);
}
