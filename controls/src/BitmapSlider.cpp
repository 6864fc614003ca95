// "Bitmap Slider" and "SlbThumb": the fader of the mixer panels, a sunken track with engraved ticks
// and a groove, and a thumb that shows an icon.

#include "ControlRecord.h"
#include "FramePainters.h"
#include "SliderCore.h"
#include "WindowProcedures.h"

#include "platform/Bitmaps.h"
#include "platform/Resources.h"

namespace fadro {

namespace {

    // Supplies the measuring, drawing and creation steps of one slider kind and hands them to the
    // generic procedures through kBitmapSlider. Geometry divides the slider, ThumbRect places the
    // thumb in its track, and LookFor gives placement and painting the same size and icon. The
    // icons are shared through g_sliders: CreateThumb has them loaded and counted, and Destroyed
    // frees them when the count runs out.
    constexpr COLORREF kGreyFace = RGB(128, 128, 128);

    struct ThumbLook {
        int width;
        int height;
        int icon;
    };

    // The order must match kIconNames, and the same values index g_sliders.icons.
    enum { kVMed, kVSmall, kVDark, kHMed, kIconCount };
    constexpr const char* kIconNames[kIconCount] = { "VMED", "VSMALL", "VDARK", "HMED" };

    struct SliderPictures {
        HICON icons[kIconCount];
        int count;
    };
    SliderPictures g_sliders;

    ThumbLook LookFor(WORD style, COLORREF face)
    {
        if (!(style & SLBS_VERTICAL))
            return { 12, 17, kHMed };
        if (!(style & SLBS_SMALL))
            return { 23, 32, kVMed };
        // The face colour matters only for small vertical sliders, where a face of exactly
        // 0x808080 selects a smaller thumb.
        return face == kGreyFace ? ThumbLook { 14, 19, kVDark } : ThumbLook { 19, 25, kVSmall };
    }

    void Geometry(HWND slider, SliderData& data, int w, int h, RECT& thumbTrack)
    {
        // The track covers the whole client area, and the end zones are one pixel deep and overlap
        // it. A vertical slider 30 by 150 has zones at rows 0 and 149 and leaves the thumb rows 1
        // to 148.
        data.track = RECT { 0, 0, w, h };
        if (IsVertical(slider)) {
            data.minZone = RECT { 0, 0, w, 1 };
            data.maxZone = RECT { 0, h - 1, w, h };
            thumbTrack = RECT { 0, 1, w, h - 1 };
        } else {
            data.minZone = RECT { 0, 0, 1, h };
            data.maxZone = RECT { w - 1, 0, w, h };
            thumbTrack = RECT { 1, 0, w - 1, h };
        }
    }

    // The caller may delete the result either way, since DeleteObject does no harm to a stock pen.
    HPEN PenOr(COLORREF colour, int stock)
    {
        const HPEN pen = CreatePen(PS_SOLID, 1, colour);
        return pen ? pen : HPEN(GetStockObject(stock));
    }

    void Line(HDC dc, HPEN pen, int x0, int y0, int x1, int y1)
    {
        const HPEN old = SelectObject(dc, pen);
        MoveTo(dc, x0, y0);
        LineTo(dc, x1, y1);
        SelectObject(dc, old);
    }

    void Paint(HWND slider, HDC dc, const SliderData& data)
    {
        FRAMEPAINTEXT(slider, dc, FRF_THIN, data.colours.highlight, data.colours.shadow, 0);
        const HPEN shadow = PenOr(data.colours.shadow, BLACK_PEN);
        const HPEN highlight = PenOr(data.colours.highlight, WHITE_PEN);
        const HPEN text = PenOr(data.colours.text, BLACK_PEN);
        RECT r;
        GetClientRect(slider, &r);
        RECT groove = data.track;
        InflateRect(&groove, -1, -1);
        if (IsVertical(slider)) {
            InflateRect(&r, -7, -1);
            // An odd width gives the ticks a centre pixel on the groove's middle line. A slider 30
            // wide has ticks from 7 to 21, centred on 14, where the text-coloured line falls.
            if ((r.right - r.left) % 2 == 0)
                --r.right;
            const int h = r.bottom - r.top;
            // Ticks are measured up from the bottom in twelfths, so a height of 120 puts them 10,
            // 20, 40, 60, 80 and 110 pixels up. The highlight one row below each shadow line makes
            // them look cut in.
            for (const int k : { 1, 2, 4, 6, 8, 11 }) {
                const int y = r.bottom - h * k / 12;
                Line(dc, shadow, r.left, y, r.right, y);
                Line(dc, highlight, r.left, y + 1, r.right, y + 1);
            }
            const int mid = (groove.left + groove.right + 1) / 2;
            Line(dc, shadow, mid - 2, groove.top, mid - 2, groove.bottom);
            Line(dc, text, mid - 1, groove.top, mid - 1, groove.bottom);
            Line(dc, highlight, mid, groove.top, mid, groove.bottom);
        } else {
            InflateRect(&r, -1, -7);
            const int w = r.right - r.left;
            for (const int k : { 1, 2, 3 }) {
                const int x = r.right - w * k / 4;
                Line(dc, shadow, x, r.top, x, r.bottom);
                Line(dc, highlight, x + 1, r.top, x + 1, r.bottom);
            }
            const int s = groove.top + groove.bottom;
            // Keeps the dark middle line centred for even sums: a slider 30 high gives s = 30 and
            // lines at 14, 15 and 16.
            const int first = s % 2 == 0 ? s / 2 - 1 : s / 2;
            Line(dc, shadow, groove.left, first, groove.right, first);
            Line(dc, text, groove.left, first + 1, groove.right, first + 1);
            Line(dc, highlight, groove.left, first + 2, groove.right, first + 2);
        }
        for (const HPEN pen : { shadow, highlight, text })
            DeleteObject(pen);
    }

    ThumbLook ThumbLookOf(HWND thumb, const ThumbData& data)
    {
        const SliderData* owner = OwnerOf(data);
        // Without an owner the system's button face stands in, so a size and icon can still be
        // chosen.
        return LookFor(StyleOf(thumb), owner ? owner->colours.face : GetSysColor(COLOR_BTNFACE));
    }

    RECT ThumbRect(HWND thumb, const ThumbData& data)
    {
        const ThumbLook look = ThumbLookOf(thumb, data);
        const RECT& t = data.track;
        if (IsVertical(thumb)) {
            // Centres the fixed thumb size across the track: 23 in a track of 30 starts at 3.
            // Along the track the position comes from ThumbStart.
            const int left = t.left + (t.right - t.left - look.width) / 2;
            const int top = ThumbStart(data, t.top, t.bottom - t.top, look.height);
            return RECT { left, top, left + look.width, top + look.height };
        }
        const int top = t.top + (t.bottom - t.top - look.height) / 2;
        const int left = ThumbStart(data, t.left, t.right - t.left, look.width);
        return RECT { left, top, left + look.width, top + look.height };
    }

    void PaintThumb(HWND thumb, HDC dc, const ThumbData& data)
    {
        if (const HICON icon = g_sliders.icons[ThumbLookOf(thumb, data).icon])
            DrawIcon(dc, 0, 0, icon);
    }

    LRESULT EraseThumb(HWND, HDC, const ThumbData&)
    {
        // Nothing is filled, so what lies beneath shows through the transparent parts of the icon.
        return 1;
    }

    void LoadIcons(WORD style)
    {
        const HINSTANCE instance = InstanceOf(ControlClass::BitmapSlider);
        const auto load = [&](int which) {
            if (!g_sliders.icons[which])
                g_sliders.icons[which] = LoadIcon(instance, kIconNames[which]);
        };
        if (!(style & SLBS_VERTICAL)) {
            load(kHMed);
        } else if (style & SLBS_SMALL) {
            // Both small icons are loaded because LookFor chooses between them by the face colour
            // at paint time, and that colour is not fixed by the style.
            load(kVSmall);
            load(kVDark);
        } else {
            load(kVMed);
        }
        ++g_sliders.count;
    }

    bool CreateThumb(HWND slider, SliderData& data)
    {
        const DWORD style = static_cast<DWORD>(GetWindowLong(slider, GWL_STYLE));
        // The thumb is a sibling of the slider, not its child, and gets the slider's handle as
        // creation data. The low style word is copied so that style tests on the thumb give the
        // same answers as on the slider. data.thumb is still unset while the thumb handles its own
        // WM_CREATE.
        data.thumb = CreateWindowEx(WS_EX_TRANSPARENT, kSlbThumbClass, "",
            WS_CHILD | (style & WS_CLIPSIBLINGS) | LOWORD(style), 0, 0, 0, 0, GetParent(slider), HMENU(),
            HINSTANCE(GetWindowWord(slider, GWW_HINSTANCE)), reinterpret_cast<void*>(uintptr_t { slider.value }));
        if (!data.thumb)
            return false;
        // Puts the thumb above the slider, which covers the same area of the parent.
        SetWindowPos(data.thumb, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ShowWindow(data.thumb, SW_SHOW);
        LoadIcons(static_cast<WORD>(style));
        return true;
    }

    void Destroyed(HWND)
    {
        if (--g_sliders.count > 0)
            return;
        for (HICON& icon : g_sliders.icons) {
            if (icon)
                DestroyIcon(icon);
            // Cleared so that a slider created later loads the icon again instead of keeping a
            // dead handle.
            icon = {};
        }
    }

    // The entries are positional and must follow the order of SliderKind. The null stands where
    // the drawn slider passes MakeFont.
    const SliderKind kBitmapSlider {
        ControlClass::BitmapSlider,
        ControlClass::SlbThumb,
        kSlbThumbClass,
        true,
        false,
        Geometry,
        Paint,
        ThumbRect,
        PaintThumb,
        nullptr,
        EraseThumb,
        CreateThumb,
        Destroyed,
    };

} // namespace

} // namespace fadro

extern "C" LRESULT SLBWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return fadro::SliderProc(fadro::kBitmapSlider, hwnd, msg, wParam, lParam);
}

extern "C" LRESULT SLBTHUMBWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return fadro::ThumbProc(fadro::kBitmapSlider, hwnd, msg, wParam, lParam);
}
