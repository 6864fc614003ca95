// "Num": a value changed with the keys, by clicks that count up or down with repeat, and by a drag
// with the pointer hidden. Notifications are posted.

#include "NumField.h"

#include "ControlRecord.h"
#include "FramePainters.h"
#include "Lamps.h"
#include "LibraryState.h"
#include "NumericValue.h"
#include "WindowProcedures.h"

#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Resources.h"

#include <algorithm>
#include <cstring>

namespace fadro {

namespace {

    constexpr UINT kRepeatTimer = 100;
    constexpr UINT kFirstRepeatMs = 400;
    // Holds from the sixth tick on. Each tick resets the same timer id, which changes its period
    // and starts no second timer.
    constexpr UINT kFastRepeatMs = 80;
    // While the drag runs no repeat timer does; this one only watches that the capture stays.
    constexpr UINT kCaptureWatchTimer = 101;
    constexpr UINT kCaptureWatchMs = 80;
    constexpr int kSlowRepeats = 6;
    constexpr int kPixelsForRange = 500;
    constexpr int kTextChars = 100;

    // One field at a time is operated with the mouse.
    struct Tracking {
        // Null while nothing is tracked, which is how `Tracks` turns away stray ticks and mouse
        // moves.
        HWND field;
        // Starts at 1 on the press and gains 1 on each tick; going to 0 ends the repeat phase and
        // lets the drag begin.
        int repeats; // above 0 in the repeat phase
        int anchor; // the drag's screen row, 0 before the drag
        bool up;
    };

    NumPictures g_pictures;
    Tracking g_tracking;

    // Pixels the pointer must travel in a drag for one step: a range of 100 gives 500 / 100 = 5, a
    // range of 2000 gives 0 and is raised to 1. An empty or reversed range counts as 1 and gives
    // 500. The result is at least 1, so `Move` can divide by it, and at most 500, so it fits a
    // WORD. The difference is taken in 64 bits because two LONG ends can lie further apart than a
    // LONG holds.
    WORD PixelsPerStep(LONG min, LONG max)
    {
        const int64_t range = std::max<int64_t>(1, static_cast<int64_t>(max) - min);
        return static_cast<WORD>(std::max<int64_t>(1, kPixelsForRange / range));
    }

    // Repaints only the rectangle that the last `PaintNum` stored, and does it at once, so the
    // number keeps up with fast repeats and drags instead of waiting for an idle queue.
    void RepaintValue(HWND hwnd, const NumData& field)
    {
        InvalidateRect(hwnd, &field.textRect, TRUE);
        UpdateWindow(hwnd);
    }

    bool NotifyAll(HWND hwnd)
    {
        return StyleOf(hwnd) & NUMS_NOTIFYALL;
    }

    // A step; `notify` lets a change report itself under NUMS_NOTIFYALL.
    void Step(HWND hwnd, NumData& field, int delta, bool notify)
    {
        const Stepped stepped = StepWithin(field.value, delta, field.min, field.max, StyleOf(hwnd) & NUMS_WRAP);
        if (stepped.wrapped)
            PostNotify(hwnd, CN_WRAPPED);
        if (stepped.value == field.value)
            return;
        field.value = stepped.value;
        RepaintValue(hwnd, field);
        if (notify && NotifyAll(hwnd))
            PostNotify(hwnd, CN_VALUECHANGED);
    }

    // Clamps and repaints but posts nothing, so a parent that sends CM_SETVALUE gets no echo. The
    // 64-bit parameter takes a key's amount before it is narrowed.
    void Set(HWND hwnd, NumData& field, int64_t value)
    {
        const LONG clamped = ClampWithin(value, field.min, field.max);
        if (clamped == field.value)
            return;
        field.value = clamped;
        RepaintValue(hwnd, field);
    }

    LRESULT KeyDown(HWND hwnd, NumData& field, WPARAM key)
    {
        // Escape and Insert read the remembered value here, before it is overwritten below. It
        // sits in the library state and not in the field, so it may come from another control.
        const KeyAction action = NumericKey(key, GetKeyState(VK_CONTROL) < 0, field.page, field.min, field.max);
        if (action.kind == KeyAction::Kind::None)
            return 0;
        const LONG before = field.value;
        // `Step` is told not to report, because the comparison with `before` at the end covers
        // steps and sets alike; otherwise one key could report twice.
        if (action.kind == KeyAction::Kind::Step)
            Step(hwnd, field, static_cast<int>(action.amount), false);
        else
            Set(hwnd, field, action.amount);
        Library().rememberedValue = field.value;
        Library().lastKey = key;
        if (NotifyAll(hwnd) && field.value != before)
            PostNotify(hwnd, CN_VALUECHANGED);
        return 0;
    }

    // Without NUMS_NOTIFYALL a held key changes the value many times and is reported once, on
    // release, even if the value stood at its end. The key must be the one last acted on, so the
    // release of a key pressed in another window is not reported. With NUMS_NOTIFYALL `KeyDown`
    // has reported already.
    LRESULT KeyUp(HWND hwnd, WPARAM key)
    {
        if (key != Library().lastKey || NotifyAll(hwnd))
            return 0;
        PostNotify(hwnd, CN_VALUECHANGED);
        Library().lastKey = 0;
        return 0;
    }

    void Press(HWND hwnd, NumData& field, LPARAM lParam)
    {
        SetCapture(hwnd);
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        // The upper half counts up, the middle row included: in a client 20 high, y = 10 steps up
        // and y = 11 steps down.
        const int y = static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam)));
        // The state is in place before the first step and the timer, since a tick is ignored
        // unless this window is the tracked one.
        g_tracking = Tracking { hwnd, 1, 0, y <= client.bottom / 2 };
        Step(hwnd, field, g_tracking.up ? 1 : -1, true);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    }

    bool Tracks(HWND hwnd)
    {
        return g_tracking.field == hwnd;
    }

    // Ends an interaction: the pointer comes back where it was hidden, the remembered value is taken
    // and the parent told. Also when the capture was taken away, so that nothing keeps stepping.
    void EndTracking(HWND hwnd, NumData& field)
    {
        // This function also runs for a right-button release, with nothing tracked: the cursor is
        // set, the value remembered and the parent told, while the part below is skipped.
        SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
        if (Tracks(hwnd)) {
            // The capture may already belong to another window, and releasing it then would break
            // that window's interaction.
            if (GetCapture() == hwnd)
                ReleaseCapture();
            // Either timer may be the live one, depending on whether the pointer had left the
            // field, so both are stopped.
            KillTimer(hwnd, kRepeatTimer);
            KillTimer(hwnd, kCaptureWatchTimer);
            if (g_tracking.anchor) {
                RECT r;
                GetWindowRect(hwnd, &r);
                // The pointer is put in the middle of the field while still hidden, so it does not
                // show up on the drag's anchor row. The loop then undoes the one in `Move` by
                // raising the display count back to 0.
                SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                while (ShowCursor(TRUE) < 0) { }
            }
            g_tracking = {};
        }
        Library().rememberedValue = field.value;
        PostNotify(hwnd, CN_VALUECHANGED);
    }

    // The capture went elsewhere (a box, another task) while the field tracked.
    bool LostCapture(HWND hwnd, NumData& field)
    {
        if (!Tracks(hwnd) || GetCapture() == hwnd)
            return false;
        EndTracking(hwnd, field);
        return true;
    }

    // The press itself made the first step with `repeats` at 1. Six ticks follow at 400 ms; the
    // sixth makes `repeats` 7, which is above 6, and from there the ticks come every 80 ms.
    void Timer(HWND hwnd, NumData& field)
    {
        if (!Tracks(hwnd) || LostCapture(hwnd, field))
            return;
        ++g_tracking.repeats;
        Step(hwnd, field, g_tracking.up ? 1 : -1, true);
        if (g_tracking.repeats > kSlowRepeats)
            SetTimer(hwnd, kRepeatTimer, kFastRepeatMs, nullptr);
    }

    // Runs in three stages. Inside the field the pointer only picks the direction of the repeat.
    // Leaving it stops the repeat and starts the watch timer. The next move hides the pointer and
    // parks it on the anchor row, and later moves are measured from there.
    void Move(HWND hwnd, NumData& field, LPARAM lParam)
    {
        if (!Tracks(hwnd) || LostCapture(hwnd, field))
            return;
        // The coordinates are signed: under capture the pointer can be left of or above the client
        // area.
        POINT p { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
        if (g_tracking.repeats > 0) {
            RECT client;
            GetClientRect(hwnd, &client);
            if (PtInRect(&client, p)) {
                g_tracking.up = p.y <= client.bottom / 2;
            } else {
                KillTimer(hwnd, kRepeatTimer);
                // A still or lost pointer sends no moves, so without this timer a capture taken
                // away during the drag could leave the pointer hidden.
                SetTimer(hwnd, kCaptureWatchTimer, kCaptureWatchMs, nullptr);
                g_tracking.repeats = 0;
            }
            return;
        }
        ClientToScreen(hwnd, &p);
        if (!g_tracking.anchor) {
            // At least 1, because 0 means that the drag has not begun.
            g_tracking.anchor = std::max(1, Library().screenHeight / 2);
            while (ShowCursor(FALSE) >= 0) { }
            SetCursorPos(p.x, g_tracking.anchor);
            return;
        }
        // Upward movement is positive. With the anchor at 384, y at 371 and 5 pixels per step, 13
        // / 5 gives 2 steps. With less than a whole step the pointer is left where it is, so small
        // movements add up; the move caused by putting it back gives 0 and is ignored.
        const int steps = (g_tracking.anchor - p.y) / field.pixelsPerStep;
        if (steps == 0)
            return;
        Step(hwnd, field, steps, true);
        SetCursorPos(p.x, g_tracking.anchor);
    }

    LRESULT GetText(HWND hwnd, const NumData& field, WPARAM size, LPARAM lParam)
    {
        // A buffer of no characters gets nothing, not even the terminating zero.
        if (size == 0 || !lParam)
            return 0;
        char text[kTextChars] = "";
        const int length = std::min(ValueText(hwnd, field, text, kTextChars), kTextChars - 1);
        // The size includes the terminating zero: "12.50" into 4 characters gives "12." and
        // returns 3.
        const int copied = std::min<int>(length, size - 1);
        auto* buffer = reinterpret_cast<char*>(lParam);
        std::memcpy(buffer, text, static_cast<size_t>(copied));
        buffer[copied] = '\0';
        return copied;
    }

    LRESULT Create(HWND hwnd, LPARAM lParam)
    {
        NumData* field = NewRecord<NumData>(hwnd);
        // Failing here comes before the counts are raised; with no record, `Destroy` is not
        // reached for this window, so they stay balanced.
        if (!field)
            return -1;
        // The picture is shared by all fields: the first one loads it and the last one destroyed
        // deletes it.
        if (!g_pictures.spin) {
            g_pictures.spin = LoadBitmap(InstanceOf(ControlClass::Num), "NUMBMP");
            g_pictures.spinSize = BitmapSize(g_pictures.spin);
        }
        ++g_pictures.count;
        JoinDefaultFont();
        // Fills in the bevel colours too; only face and text are then replaced, with green on
        // black for the LED look.
        field->colours = SystemColours();
        if (StyleOf(hwnd) & NUMS_LED) {
            field->colours.face = 0;
            field->colours.text = RGB(0, 255, 0);
        } else {
            field->colours.face = GetSysColor(COLOR_WINDOW);
            field->colours.text = GetSysColor(COLOR_WINDOWTEXT);
        }
        field->page = 10;
        field->max = 100;
        field->value = 1;
        field->pixelsPerStep = PixelsPerStep(field->min, field->max);
        return DefWindowProc(hwnd, WM_CREATE, 0, lParam);
    }

    LRESULT Destroy(HWND hwnd, const NumData& field)
    {
        if (Tracks(hwnd))
            g_tracking = {};
        if (--g_pictures.count == 0 && g_pictures.spin) {
            DeleteObject(g_pictures.spin);
            g_pictures.spin = {};
        }
        // A field without a font of its own still counts as a user of the default font joined in
        // `Create`. This is read before the record that holds it is freed.
        if (!field.font)
            LeaveDefaultFont();
        FreeRecord(hwnd);
        return 0;
    }

    // Moves one end and pulls the value along if it now lies outside: a minimum of 10 turns a
    // value of 5 into 10. Nothing is posted. The repaint is only requested, so setting both ends
    // in a row can cost a single paint.
    void SetEnd(HWND hwnd, NumData& field, UINT msg, LPARAM lParam)
    {
        const auto wanted = static_cast<int64_t>(static_cast<LONG>(lParam));
        if (msg == CM_SETMIN) {
            // The extra lowest value carries the text.
            const int64_t min = (StyleOf(hwnd) & NUMS_TEXTATMIN) ? wanted - 1 : wanted;
            // With NUMS_TEXTATMIN a wanted minimum of 0 is stored as -1, and the value -1 shows
            // the text. The limit covers a wanted minimum that is already the lowest LONG.
            field.min = static_cast<LONG>(std::max<int64_t>(min, INT32_MIN));
            field.value = std::max(field.value, field.min);
        } else {
            field.max = static_cast<LONG>(wanted);
            field.value = std::min(field.value, field.max);
        }
        field.pixelsPerStep = PixelsPerStep(field.min, field.max);
        InvalidateRect(hwnd, &field.textRect, TRUE);
    }

} // namespace

NumPictures& NumFields()
{
    return g_pictures;
}

} // namespace fadro

using namespace fadro;

extern "C" LRESULT NUMWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return Create(hwnd, lParam);
    // Messages that arrive before WM_CREATE or after the record is freed find no record and get
    // default handling.
    NumData* field = RecordOf<NumData>(hwnd);
    if (!field)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (COLORREF* slot = ColourSlot(field->colours, msg))
        return StoreColour(hwnd, *slot, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        return Destroy(hwnd, *field);
    case WM_ERASEBKGND:
        FillControlBackground(hwnd, HDC(static_cast<WORD>(wParam)), field->colours.face);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        PaintNum(hwnd, dc, *field);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETTEXT:
        return GetText(hwnd, *field, wParam, lParam);
    case WM_GETTEXTLENGTH: {
        char text[kTextChars] = "";
        return std::min(ValueText(hwnd, *field, text, kTextChars), kTextChars - 1);
    }
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS;
    case WM_CHAR:
        return 1;
    case WM_KEYDOWN:
        return KeyDown(hwnd, *field, wParam);
    case WM_KEYUP:
        return KeyUp(hwnd, wParam);
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
        Press(hwnd, *field, lParam);
        return 0;
    // Puts the remembered value into this field; the release that follows goes through
    // `EndTracking` and tells the parent.
    case WM_RBUTTONDOWN:
        Set(hwnd, *field, Library().rememberedValue);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_CANCELMODE:
        EndTracking(hwnd, *field);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer)
            Timer(hwnd, *field);
        else if (wParam == kCaptureWatchTimer)
            LostCapture(hwnd, *field);
        return 0;
    case WM_MOUSEMOVE:
        Move(hwnd, *field, lParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The whole client is erased, since the focus outline lies outside the value's rectangle
        // and would otherwise remain after the focus is lost.
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        return SetControlFont(hwnd, field->font, wParam, lParam, true);
    case WM_GETFONT:
        return static_cast<WORD>(field->font);
    case CM_GETVALUE:
        return field->value;
    case CM_SETVALUE:
        Set(hwnd, *field, static_cast<LONG>(lParam));
        return 1;
    case CM_SETMIN:
    case CM_SETMAX:
        SetEnd(hwnd, *field, msg, lParam);
        return 1;
    case CM_SETPAGE: {
        const int16_t previous = field->page;
        field->page = static_cast<int16_t>(wParam);
        return previous;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
