/*
 * Turns mouse, timer and keyboard input on the slider into step messages for its thumb, whose
 * procedure changes the position, moves the thumb and notifies the parent in the slider's name.
 * Press, Tick and Key run under SliderProc and end in a SendMessage to ThumbProc, where Step,
 * SetPos, SetRange and Drag work on ThumbData. Layout takes the same path: Resize lets the kind
 * compute zones and tracks, then CM_SETTRACK gives the thumb its track in the parent's client
 * coordinates. WM_CREATE has to attach a window's record first; a message that finds no record
 * goes to DefWindowProc.
 */
#include "SliderCore.h"

#include "ControlRecord.h"
#include "FramePainters.h"
#include "LibraryState.h"

#include "platform/Dialogs.h"
#include "platform/Resources.h"

#include <algorithm>

namespace fadro {

namespace {

    // What the mouse is doing sits in the low four bits of SliderData::mode, so kInsideZone can
    // share the word: 0x0011 is a pressed min zone with the cursor still over it. Mask with
    // kModeMask before comparing.
    enum : WORD { kIdle = 0, kMinZone = 1, kPagePrev = 2, kPageNext = 3, kMaxZone = 4, kModeMask = 0x000F };
    constexpr WORD kInsideZone = 0x0010;
    constexpr UINT kTrackTimer = 1;
    constexpr UINT kTrackPeriodMs = 40;
    // Delays count timer ticks that Tick swallows before it repeats. With a 40 ms period, 4 puts
    // the first repeat on the fifth tick, about 200 ms after the press, and 2 puts it on the
    // third, about 120 ms. Later repeats come on each tick.
    constexpr WORD kZoneDelay = 4;
    constexpr WORD kPageDelay = 2;
    constexpr int16_t kDefaultMax = 99;

    // The halves are read as signed because a captured mouse can lie left of or above the window:
    // a low word of 0xFFFB is x = -5, not 65531.
    POINT PointOf(LPARAM lParam)
    {
        return POINT { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
    }

    LPARAM LParamOf(POINT p)
    {
        return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }

    // A window's rectangle in its parent's client coordinates.
    RECT PlaceInParent(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
        // Without a parent the corners stay in screen coordinates, which is what MoveWindow
        // expects of a top-level window.
        if (const HWND parent = GetParent(hwnd))
            for (POINT& p : corners)
                ScreenToClient(parent, &p);
        return RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    }

    // ---- the thumb ----

    void Notify(HWND thumb, const ThumbData& data, WORD code)
    {
        // The code goes to the thumb's parent with the owner's handle, so the parent hears from
        // the slider and need not know the thumb.
        if (IsWindow(data.owner))
            SendNotifyAs(GetParent(thumb), data.owner, code);
    }

    void MoveThumb(HWND thumb, const ThumbData& data, const RECT& r)
    {
        MoveWindow(thumb, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        // Painting the owner at once fills the strip the thumb has just uncovered, instead of
        // leaving it until the queue runs dry during a drag.
        if (IsWindow(data.owner))
            UpdateWindow(data.owner);
    }

    // Moves the thumb along its track to its position, keeping its length and its place across.
    void Place(HWND thumb, const ThumbData& data)
    {
        RECT r = PlaceInParent(thumb);
        if (IsVertical(thumb)) {
            const int length = r.bottom - r.top;
            r.top = ThumbStart(data, data.track.top, data.track.bottom - data.track.top, length);
            r.bottom = r.top + length;
        } else {
            const int length = r.right - r.left;
            r.left = ThumbStart(data, data.track.left, data.track.right - data.track.left, length);
            r.right = r.left + length;
        }
        MoveThumb(thumb, data, r);
    }

    // Takes an int so that callers can overshoot: 32767 plus a page is still a valid int here and
    // is clamped before it is narrowed. The clamp needs min <= max, which SetRange keeps by
    // refusing other ranges. Returns the position before the change.
    LRESULT SetPos(HWND thumb, ThumbData& data, int wanted)
    {
        const int16_t previous = data.pos;
        data.pos = static_cast<int16_t>(std::clamp(wanted, static_cast<int>(data.min), static_cast<int>(data.max)));
        Place(thumb, data);
        return previous;
    }

    // A step: only a move notifies; the page of 0 still notifies its paging.
    LRESULT Step(HWND thumb, ThumbData& data, UINT msg)
    {
        const int16_t previous = data.pos;
        // A page is a twelfth of the range, truncated: 0..99 gives 8. Paging on from 95 aims at
        // 103, and SetPos clamps that to 99.
        const int page = (static_cast<int>(data.max) - data.min) / 12;
        int target = data.pos;
        WORD code = 0;
        bool notify = false;
        switch (msg) {
        case CM_MOVEMIN:
            target = data.min;
            code = CN_MOVEDMIN;
            notify = data.pos != data.min;
            break;
        case CM_MOVEMAX:
            target = data.max;
            code = CN_MOVEDMAX;
            notify = data.pos != data.max;
            break;
        case CM_MOVEPREV:
            notify = data.pos > data.min;
            target = data.pos - 1;
            code = CN_MOVEDPREV;
            break;
        case CM_MOVENEXT:
            notify = data.pos < data.max;
            target = data.pos + 1;
            code = CN_MOVEDNEXT;
            break;
        case CM_PAGEPREV:
            notify = data.pos > data.min;
            target = data.pos - page;
            code = CN_PAGEDPREV;
            break;
        default: // CM_PAGENEXT
            notify = data.pos < data.max;
            target = data.pos + page;
            code = CN_PAGEDNEXT;
            break;
        }
        // At the end of the range nothing is moved or sent, so a held key or button does not flood
        // the parent with notifications.
        if (!notify)
            return previous;
        SetPos(thumb, data, target);
        Notify(thumb, data, code);
        return previous;
    }

    // Takes min in the low word and max in the high word, and returns the old pair packed the same
    // way. An empty or reversed range such as 10..5 hides the thumb, disables the owner and falls
    // back to 0..99, so later arithmetic still has max above min. The position goes back to min in
    // either case.
    LRESULT SetRange(HWND thumb, ThumbData& data, LPARAM lParam)
    {
        const auto previous = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(data.min), static_cast<WORD>(data.max)));
        const auto min = static_cast<int16_t>(LOWORD(static_cast<uint64_t>(lParam)));
        const auto max = static_cast<int16_t>(HIWORD(static_cast<uint64_t>(lParam)));
        const bool valid = min < max;
        ShowWindow(thumb, valid ? SW_SHOW : SW_HIDE);
        if (IsWindow(data.owner))
            EnableWindow(data.owner, valid);
        data.min = valid ? min : 0;
        data.max = valid ? max : kDefaultMax;
        data.pos = data.min;
        Place(thumb, data);
        return previous;
    }

    // Follows the mouse and derives the position from the pixel, the reverse of ThumbStart. The
    // thumb stays at the pixel and is not snapped to the position. With range 0..99 and starts
    // from 10 to 110, a start of 60 gives 99 * 50 / 100 = 49, while ThumbStart puts 49 at pixel
    // 59, so a later Place can shift the thumb slightly.
    void Drag(HWND thumb, ThumbData& data, LPARAM lParam)
    {
        POINT p = PointOf(lParam);
        // The mouse position is relative to the thumb, which itself moves during the drag, so it
        // is mapped to the parent, where the track is fixed.
        MapWindowPoints(thumb, GetParent(thumb), &p, 1);
        RECT r = PlaceInParent(thumb);
        const bool vertical = IsVertical(thumb);
        const int length = vertical ? r.bottom - r.top : r.right - r.left;
        const int trackStart = vertical ? data.track.top : data.track.left;
        // The furthest start that keeps the whole thumb on the track. Should the thumb be longer
        // than the track, end lies before trackStart and the first two branches catch each case,
        // so the division below always has a positive divisor.
        const int end = (vertical ? data.track.bottom : data.track.right) - length;
        const int wanted = (vertical ? p.y : p.x) - data.grab;
        int start = wanted;
        if (wanted < trackStart) {
            start = trackStart;
            data.pos = data.min;
        } else if (wanted > end) {
            start = end;
            // The ends set min and max directly, so truncation cannot keep the thumb from reaching
            // max.
            data.pos = data.max;
        } else if (end == trackStart) {
            // The thumb fills the track exactly, so there is no travel to divide by.
            data.pos = data.min;
        } else {
            const int32_t product = (static_cast<int32_t>(data.max) - data.min) * (wanted - trackStart);
            data.pos = static_cast<int16_t>(data.min + product / (end - trackStart));
        }
        if (vertical)
            OffsetRect(&r, 0, start - r.top);
        else
            OffsetRect(&r, start - r.left, 0);
        MoveThumb(thumb, data, r);
        // Sent for each mouse move of the drag, even when the position comes out unchanged.
        Notify(thumb, data, CN_THUMBMOVE);
    }

    void Repaint(HWND hwnd)
    {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }

    LRESULT ThumbCreate(HWND hwnd, LPARAM lParam)
    {
        ThumbData* data = NewRecord<ThumbData>(hwnd);
        if (!data)
            return -1;
        data->max = kDefaultMax;
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        data->owner = HWND(static_cast<WORD>(reinterpret_cast<uintptr_t>(create->lpCreateParams)));
        // Destroying the window runs WM_NCDESTROY, which frees the record, so data must not be
        // touched after this call.
        if (!IsWindow(data->owner))
            DestroyWindow(hwnd);
        return 0;
    }

    // ---- the slider ----

    LRESULT Forward(const SliderData& data, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // With no thumb the answer is 0, which a caller of CM_GETPOS cannot tell from a real
        // position of 0.
        return data.thumb ? SendMessage(data.thumb, msg, wParam, lParam) : 0;
    }

    // Converts the track from slider to parent coordinates, since the thumb is the slider's
    // sibling and is placed in the parent. Passing the address of a local works because
    // SendMessage returns only after the thumb has copied the rectangle.
    void SendTrack(HWND slider, const SliderData& data, RECT thumbTrack)
    {
        if (!data.thumb)
            return;
        POINT corners[2] = { { thumbTrack.left, thumbTrack.top }, { thumbTrack.right, thumbTrack.bottom } };
        MapWindowPoints(slider, GetParent(slider), corners, 2);
        RECT inParent { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
        SendMessage(data.thumb, CM_SETTRACK, 0, reinterpret_cast<LPARAM>(&inParent));
    }

    // Also runs on WM_MOVE: the client size is then the same, but the thumb does not move with its
    // sibling and needs its track in the parent worked out again.
    void Resize(const SliderKind& kind, HWND slider, SliderData& data)
    {
        RECT client;
        GetClientRect(slider, &client);
        RECT thumbTrack {};
        kind.geometry(slider, data, client.right, client.bottom, thumbTrack);
        SendTrack(slider, data, thumbTrack);
    }

    RECT ThumbInSlider(HWND slider, const SliderData& data)
    {
        RECT r;
        GetWindowRect(data.thumb, &r);
        POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
        for (POINT& p : corners)
            ScreenToClient(slider, &p);
        return RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    }

    bool BeforeThumb(HWND slider, POINT p, const RECT& thumb)
    {
        return IsVertical(slider) ? p.y < thumb.top : p.x < thumb.left;
    }

    // The far edge already counts as past, matching PtInRect, which leaves the right and bottom
    // edges out. A point level with the thumb is therefore before it, on it or past it, never two
    // of these.
    bool PastThumb(HWND slider, POINT p, const RECT& thumb)
    {
        return IsVertical(slider) ? p.y >= thumb.bottom : p.x >= thumb.right;
    }

    // Starts one of three things: a drag, if the point is on the thumb; a single step, if it is in
    // an end zone; a page, anywhere else. The first step is sent at once and the timer repeats it
    // until EndTracking. A press during tracking is ignored, so the mode and delay of the first
    // one stand.
    void Press(const SliderKind& kind, HWND slider, SliderData& data, LPARAM lParam)
    {
        if ((data.mode & kModeMask) != kIdle || !data.thumb)
            return;
        if (kind.clickFocus && (StyleOf(slider) & SLIS_FOCUSONCLICK) && GetFocus() != slider) {
            SetFocus(slider);
            SendMessage(data.thumb, CM_SETTHUMBFOCUS, 1, 0);
        }
        Repaint(data.thumb);
        const RECT thumb = ThumbInSlider(slider, data);
        POINT p = PointOf(lParam);
        // The thumb is tested first, so it wins where it overlaps a zone. Its own procedure then
        // takes the capture, and the slider's mode stays idle.
        if (PtInRect(&thumb, p)) {
            POINT inThumb = p;
            MapWindowPoints(slider, data.thumb, &inThumb, 1);
            SendMessage(data.thumb, WM_LBUTTONDOWN, MK_LBUTTON, LParamOf(inThumb));
            return;
        }
        UINT step = 0;
        if (PtInRect(&data.minZone, p)) {
            data.delay = kZoneDelay;
            data.mode = kMinZone | kInsideZone;
            step = CM_MOVEPREV;
        } else if (PtInRect(&data.maxZone, p)) {
            data.delay = kZoneDelay;
            data.mode = kMaxZone | kInsideZone;
            step = CM_MOVENEXT;
        } else {
            data.delay = kPageDelay;
            const bool before = BeforeThumb(slider, p, thumb);
            data.mode = before ? kPagePrev : kPageNext;
            step = before ? CM_PAGEPREV : CM_PAGENEXT;
        }
        SendMessage(data.thumb, step, 0, 0);
        // Capture brings the button release here even when the cursor has left the slider; without
        // it the timer would go on stepping.
        SetCapture(slider);
        SetTimer(slider, kTrackTimer, kTrackPeriodMs, nullptr);
    }

    // Repeats the pressed action against the cursor's present place, not the place of the press.
    // Leaving a zone pauses the repeat and coming back resumes it.
    void Tick(HWND slider, SliderData& data)
    {
        if (data.delay > 0) {
            --data.delay;
            return;
        }
        if (!data.thumb)
            return;
        // WM_TIMER carries no mouse position, so the cursor is asked for directly.
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(slider, &p);
        const RECT thumb = ThumbInSlider(slider, data);
        const bool onThumb = PtInRect(&thumb, p);
        const bool inTrack = PtInRect(&data.track, p);
        switch (data.mode & kModeMask) {
        case kMinZone:
            if (PtInRect(&data.minZone, p))
                SendMessage(data.thumb, CM_MOVEPREV, 0, 0);
            break;
        case kMaxZone:
            if (PtInRect(&data.maxZone, p))
                SendMessage(data.thumb, CM_MOVENEXT, 0, 0);
            break;
        case kPagePrev:
            // Paging stops once the thumb reaches or passes the cursor. The direction stays as
            // pressed, so the thumb does not swing back and forth around the cursor.
            if (inTrack && !onThumb && BeforeThumb(slider, p, thumb))
                SendMessage(data.thumb, CM_PAGEPREV, 0, 0);
            break;
        case kPageNext:
            if (inTrack && !onThumb && PastThumb(slider, p, thumb))
                SendMessage(data.thumb, CM_PAGENEXT, 0, 0);
            break;
        default:
            break;
        }
    }

    void TrackZone(HWND slider, SliderData& data, LPARAM lParam)
    {
        const WORD mode = data.mode & kModeMask;
        if (mode != kMinZone && mode != kMaxZone)
            return;
        const RECT& zone = mode == kMinZone ? data.minZone : data.maxZone;
        const POINT p = PointOf(lParam);
        const WORD inside = PtInRect(&zone, p) ? kInsideZone : 0;
        // Only a crossing of the zone's edge changes the mode and repaints, and then just that
        // zone, which avoids flicker while the mouse moves within it.
        if ((data.mode & kInsideZone) != inside) {
            data.mode = static_cast<WORD>(mode | inside);
            InvalidateRect(slider, &zone, TRUE);
        }
    }

    void EndTracking(HWND slider, SliderData& data)
    {
        // A press handed to the thumb leaves the mode idle, so a stray button release does not
        // take away a capture the slider never set.
        if ((data.mode & kModeMask) == kIdle)
            return;
        ReleaseCapture();
        KillTimer(slider, kTrackTimer);
        data.mode = kIdle;
    }

    LRESULT Key(const SliderKind& kind, const SliderData& data, WPARAM key)
    {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        // Zero stands for no step, so other keys, and keypad keys of a kind without keypad, send
        // nothing.
        UINT step = 0;
        switch (key) {
        case VK_PRIOR:
            step = CM_PAGEPREV;
            break;
        case VK_NEXT:
            step = CM_PAGENEXT;
            break;
        case VK_HOME:
            step = CM_MOVEMIN;
            break;
        case VK_END:
            step = CM_MOVEMAX;
            break;
        case VK_LEFT:
        case VK_UP:
            step = CM_MOVEPREV;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            step = CM_MOVENEXT;
            break;
        case VK_DIVIDE:
            step = kind.keypad ? CM_PAGEPREV : 0;
            break;
        case VK_MULTIPLY:
            step = kind.keypad ? CM_PAGENEXT : 0;
            break;
        case VK_ADD:
            step = kind.keypad ? (control ? CM_MOVEMAX : CM_MOVEPREV) : 0;
            break;
        case VK_SUBTRACT:
            step = kind.keypad ? (control ? CM_MOVEMIN : CM_MOVENEXT) : 0;
            break;
        default:
            break;
        }
        if (step)
            Forward(data, step, 0, 0);
        return 0;
    }

    LRESULT SliderCreate(const SliderKind& kind, HWND slider)
    {
        SliderData* data = NewRecord<SliderData>(slider);
        if (!data)
            return -1;
        data->colours = SystemColours();
        if (!kind.createThumb(slider, *data)) {
            // This runs WM_DESTROY, which calls kind.destroyed and frees the record. The hook must
            // therefore cope with a createThumb that failed halfway, and data is gone afterwards.
            DestroyWindow(slider);
            return -1;
        }
        return 0;
    }

} // namespace

// Asked of sliders and thumbs alike, so a thumb has to carry the same SLBS_VERTICAL bit as its
// slider.
bool IsVertical(HWND hwnd)
{
    return StyleOf(hwnd) & SLBS_VERTICAL;
}

const SliderData* OwnerOf(const ThumbData& thumb)
{
    return RecordOf<SliderData>(thumb.owner);
}

int ThumbStart(const ThumbData& data, int trackStart, int trackLength, int length)
{
    const int32_t range = static_cast<int32_t>(data.max) - data.min;
    if (range <= 0)
        return trackStart;
    // The travel is the track less the thumb's own length. For a track from 10 of length 120, a
    // thumb of 20 and position 50 in 0..99, it is 10 + 100 * 50 / 99 = 60. Multiplying before
    // dividing keeps the fraction until the end.
    return trackStart + static_cast<int32_t>(trackLength - length) * (data.pos - data.min) / range;
}

// Handles a thumb's messages for either kind, with the kind's hooks supplying shape and painting.
// WM_CREATE comes before the record lookup because it creates the record.
LRESULT ThumbProc(const SliderKind& kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return ThumbCreate(hwnd, lParam);
    ThumbData* data = RecordOf<ThumbData>(hwnd);
    if (!data)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        // The font is deleted only when the flag says the thumb owns it; a font without the flag
        // belongs to someone else.
        if ((data->flags & kOwnsFont) && data->font)
            DeleteObject(data->font);
        FreeRecord(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
        return kind.eraseThumb(hwnd, HDC(static_cast<WORD>(wParam)), *data);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        kind.paintThumb(hwnd, dc, *data);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case CM_SETPOS:
        // The cast restores the sign: a wParam of 0xFFFB asks for -5.
        return SetPos(hwnd, *data, static_cast<int16_t>(wParam));
    case CM_GETPOS:
        return data->pos;
    case CM_SETRANGE:
        return SetRange(hwnd, *data, lParam);
    case CM_GETRANGE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(data->min), static_cast<WORD>(data->max)));
    case CM_SETTHUMBMARK: {
        const LRESULT previous = (data->flags & kMark) ? 1 : 0;
        // Only bit 0 of wParam counts, so a value of 2 clears the mark.
        data->flags = static_cast<WORD>((data->flags & ~kMark) | ((wParam & 1) ? kMark : 0));
        Repaint(hwnd);
        return previous;
    }
    case CM_GETTHUMBMARK:
        return (data->flags & kMark) ? 1 : 0;
    case CM_MOVEMIN:
    case CM_MOVEPREV:
    case CM_MOVENEXT:
    case CM_PAGEPREV:
    case CM_PAGENEXT:
    case CM_MOVEMAX:
        return Step(hwnd, *data, msg);
    case CM_SETTRACK: {
        if (!lParam)
            return 0;
        data->track = *reinterpret_cast<const RECT*>(lParam);
        // The track must be stored first, since thumbRect works from it, and trackSet runs last so
        // that it finds the thumb at its new size.
        MoveThumb(hwnd, *data, kind.thumbRect(hwnd, *data));
        if (kind.trackSet)
            kind.trackSet(hwnd, *data);
        return 1;
    }
    case CM_GETTRACK:
        if (!lParam)
            return 0;
        *reinterpret_cast<RECT*>(lParam) = data->track;
        return 1;
    case CM_SETTHUMBFOCUS: {
        const LRESULT previous = (data->flags & kFocusLook) ? 1 : 0;
        // Only a real change toggles the bit and repaints. Press relies on this: SetFocus has
        // usually set the look through WM_SETFOCUS before Press sends the message again.
        if ((wParam != 0) != (previous != 0)) {
            data->flags ^= kFocusLook;
            // The owner's waiting paint comes first: a slider below its thumb that paints later
            // would cover the thumb.
            if (IsWindow(data->owner))
                UpdateWindow(data->owner);
            Repaint(hwnd);
        }
        return previous;
    }
    case CM_GETTHUMBFOCUS:
        return (data->flags & kFocusLook) ? 1 : 0;
    case CM_SETOWNER: {
        const HWND candidate(wParam);
        if (!IsWindow(candidate))
            return 0;
        const HWND previous = data->owner;
        data->owner = candidate;
        // The answer depends on the kind: a "SliThumb" returns the owner it had, the other kind
        // the one just set. Zero means the handle was no window and nothing changed.
        return static_cast<WORD>(kind.thumbClass == ControlClass::SliThumb ? previous : candidate);
    }
    case CM_GETOWNER:
        return static_cast<WORD>(data->owner);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (data->flags & kDragging)
            return 0;
        if (kind.clickFocus && (StyleOf(hwnd) & SLIS_FOCUSONCLICK) && GetFocus() != data->owner)
            SetFocus(data->owner);
        SetCapture(hwnd);
        data->flags |= kDragging;
        // Keeps how far into the thumb the press fell. Drag subtracts it, so a thumb caught 7
        // pixels from its start stays 7 pixels behind the cursor instead of jumping to it.
        data->grab = static_cast<int16_t>(IsVertical(hwnd) ? PointOf(lParam).y : PointOf(lParam).x);
        Notify(hwnd, *data, CN_THUMBGRAB);
        return 0;
    case WM_MOUSEMOVE:
        if (data->flags & kDragging)
            Drag(hwnd, *data, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (!(data->flags & kDragging))
            return 0;
        ReleaseCapture();
        // Cleared before the repaint and the notification, so paintThumb and the parent both see a
        // thumb that is no longer dragged.
        data->flags &= static_cast<WORD>(~kDragging);
        Repaint(hwnd);
        Notify(hwnd, *data, CN_THUMBRELEASE);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Handles a slider's messages for either kind. Colour messages are taken out first through
// ColourSlot; position, range and mark messages pass to the thumb, so callers need only the
// slider's handle.
LRESULT SliderProc(const SliderKind& kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return SliderCreate(kind, hwnd);
    SliderData* data = RecordOf<SliderData>(hwnd);
    if (!data)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (COLORREF* slot = ColourSlot(data->colours, msg)) {
        const LRESULT previous = StoreColour(hwnd, *slot, wParam, lParam);
        // For this kind a new face colour runs the layout again, which sends CM_SETTRACK and so
        // runs the thumb's thumbRect and trackSet hooks.
        if (msg == CM_SETFACECOLOR && kind.thumbClass == ControlClass::SlbThumb)
            Resize(kind, hwnd, *data);
        return previous;
    }
    switch (msg) {
    case WM_DESTROY: {
        const HWND thumb = data->thumb;
        // Cleared before the thumb goes, so a message arriving during its destruction finds no
        // thumb to forward to. As a sibling it is not destroyed along with the slider, but the
        // parent's teardown may have removed it already, hence the IsWindow test.
        data->thumb = {};
        if (IsWindow(thumb))
            DestroyWindow(thumb);
        kind.destroyed(hwnd);
        FreeRecord(hwnd);
        return 0;
    }
    case WM_MOVE:
    case WM_SIZE:
        Resize(kind, hwnd, *data);
        return 0;
    case WM_SHOWWINDOW:
        // Windows hides and shows children with their parent, but not siblings, so the thumb has
        // to be told.
        if (data->thumb)
            ShowWindow(data->thumb, wParam ? SW_SHOW : SW_HIDE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Forward(*data, CM_SETTHUMBFOCUS, msg == WM_SETFOCUS ? 1 : 0, 0);
        return 0;
    case WM_ERASEBKGND:
        FillControlBackground(hwnd, HDC(static_cast<WORD>(wParam)), data->colours.face);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        kind.paint(hwnd, dc, *data);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move the focus between controls, and
        // Key would not see them.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        return Key(kind, *data, wParam);
    case WM_TIMER:
        Tick(hwnd, *data);
        return 0;
    case WM_MOUSEMOVE:
        TrackZone(hwnd, *data, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Press(kind, hwnd, *data, lParam);
        return 0;
    case WM_LBUTTONUP:
        EndTracking(hwnd, *data);
        return 0;
    case CM_SETPOS:
    case CM_GETPOS:
    case CM_SETRANGE:
    case CM_GETRANGE:
    case CM_SETTHUMBMARK:
    case CM_GETTHUMBMARK:
        return Forward(*data, msg, wParam, lParam);
    case CM_SETTHUMBFONT:
        // Other kinds leave the font messages to DefWindowProc.
        if (kind.thumbClass != ControlClass::SliThumb)
            break;
        return Forward(*data, msg, wParam, LOWORD(static_cast<uint64_t>(lParam)));
    case CM_GETTHUMBFONT:
        if (kind.thumbClass != ControlClass::SliThumb)
            break;
        return Forward(*data, msg, wParam, lParam);
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace fadro
