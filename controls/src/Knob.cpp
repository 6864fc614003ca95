// "Knob": a value on a 270-degree (or, wrapping, a full-circle) sweep of a knob picture, turned with
// the mouse around its centre or with the numeric field's keys. Notifications are posted.

#include "ColourMessages.h"
#include "ControlRecord.h"
#include "FramePainters.h"
#include "Lamps.h"
#include "LibraryState.h"
#include "NumericValue.h"
#include "WindowProcedures.h"

#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Resources.h"

#include <cmath>
#include <cstring>

namespace fadro {

namespace {

    // The angle of a value is value * scale + offset, in radians. Both factors derive from min,
    // max and the wrap style, so a change of range must be followed by SetScale. Centre and radius
    // are in client pixels, which are also picture pixels because the picture is drawn at (0, 0).
    struct KnobData {
        LONG min;
        LONG max;
        LONG value;
        double scale; // radians per unit of value; 0 for an empty range
        double offset;
        int16_t centreX;
        int16_t centreY;
        int16_t radius;
        int16_t page;
        HBITMAP knob; // 0: the library's
        HBITMAP dot;
        ControlColours colours; // text: the pointer
    };

    // Shared by all knobs: the first one created loads the pictures, and the last one destroyed
    // deletes them.
    struct KnobShared {
        HBITMAP knob;
        HBITMAP dot;
        int count;
        HWND turning; // the knob that holds the capture and confines the pointer
    };

    KnobShared g_knobs;

    // Every angle is a multiple of this value of pi.
    constexpr double kPi = 3.14159265359;
    // Angles start at three o'clock and grow anticlockwise. The sweep runs from 225 degrees at the
    // lower left over the top to -45 at the lower right, so larger values have smaller angles and
    // the scale is negative.
    constexpr double kMinAngle = 5 * kPi / 4;
    constexpr double kMaxAngle = -kPi / 4;
    // Wrapping, both ends lie at the bottom, 270 and -90 degrees, and the sweep closes the circle.
    constexpr double kWrapMinAngle = 3 * kPi / 2;
    constexpr double kWrapMaxAngle = -kPi / 2;
    // These lie 11.25 degrees beyond the ends of the sweep. In that margin a drag still gives min
    // or max; in the gap below it the value holds, so the pointer cannot jump from one end to the
    // other across the bottom.
    constexpr double kUpperDragLimit = 1.3125 * kPi;
    constexpr double kLowerDragLimit = -0.3125 * kPi;
    constexpr double kDotDistance = 0.75;
    constexpr UINT kCaptureWatchTimer = 1;
    constexpr UINT kCaptureWatchMs = 100;
    // Indexed by the style bits under KNBS_BLUE, which must stay within 0 to 3. Entry 0 is not
    // read, since no bits means the system's button text colour.
    constexpr COLORREF kPointerColours[] = { 0, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255) };

    bool Wraps(HWND hwnd)
    {
        return StyleOf(hwnd) & KNBS_WRAP;
    }

    bool NotifyEnd(HWND hwnd)
    {
        return StyleOf(hwnd) & KNBS_NOTIFYEND;
    }

    // For 0 to 100 without wrapping, the scale is -270 / 100 = -2.7 degrees per unit and the
    // offset 225, so 50 points to 225 - 135 = 90, straight up. The subtraction is done in double
    // so that a very wide range cannot overflow.
    void SetScale(HWND hwnd, KnobData& knob)
    {
        const double from = Wraps(hwnd) ? kWrapMinAngle : kMinAngle;
        const double to = Wraps(hwnd) ? kWrapMaxAngle : kMaxAngle;
        // An empty range has no sweep to spread over; its one value sits at the start.
        const double range = static_cast<double>(knob.max) - knob.min;
        knob.scale = range != 0 ? (to - from) / range : 0;
        knob.offset = from - knob.min * knob.scale;
    }

    // Each half of the knob adds its own base to atan(dx / dy), which gives -90 to 90 degrees on
    // the right and 90 to 270 on the left. A point 5 right and 5 above the centre gives atan(-1) +
    // 90 = 45; with a range of 0 to 100 that is (45 - 225) / -2.7 = 66.7, cut to 66.
    LONG ValueFrom(HWND hwnd, const KnobData& knob, int x, int y)
    {
        double dx = 0;
        double dy = 0;
        double base = 0;
        if (x >= knob.centreX) {
            dx = x - knob.centreX;
            dy = y - knob.centreY;
            base = y > knob.centreY ? -kPi / 2 : kPi / 2;
        } else {
            dx = knob.centreX - x;
            dy = knob.centreY - y;
            base = y < knob.centreY ? kPi / 2 : 3 * kPi / 2;
        }
        // Close to the centre a single pixel would swing the angle widely, so a square there keeps
        // the value. With radius 9 it reaches 3 pixels each way.
        const int dead = knob.radius / 3;
        if (std::fabs(dx) <= dead && std::fabs(dy) <= dead)
            return knob.value;
        // With dy = 0 the quotient does not exist: the point is level with the centre, at 180
        // degrees on the left and 0 on the right.
        const double angle = dy != 0 ? std::atan(dx / dy) + base : (x < knob.centreX ? kPi : 0);
        if (!Wraps(hwnd) && (angle > kUpperDragLimit || angle < kLowerDragLimit))
            return knob.value;
        if (knob.scale == 0)
            return knob.value;
        // Clamped before the conversion: a quotient beyond 32 bits has no integer value to truncate to.
        const double wanted = std::trunc((angle - knob.offset) / knob.scale);
        return ClampWithin(static_cast<int64_t>(std::clamp(wanted, -4e18, 4e18)), knob.min, knob.max);
    }

    void Repaint(HWND hwnd)
    {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
    }

    // Returns the value from before the call and posts no notification; that is left to the
    // callers. The old value goes to the library's state only when the value really changes.
    LONG Set(HWND hwnd, KnobData& knob, int64_t value)
    {
        const LONG previous = knob.value;
        const LONG clamped = ClampWithin(value, knob.min, knob.max);
        if (clamped != knob.value) {
            Library().rememberedValue = knob.value;
            knob.value = clamped;
            Repaint(hwnd);
        }
        return previous;
    }

    void Step(HWND hwnd, KnobData& knob, int delta)
    {
        const Stepped stepped = StepWithin(knob.value, delta, knob.min, knob.max, Wraps(hwnd));
        // Posted before the comparison, so a wrap is reported even when the step ends on the same
        // value.
        if (stepped.wrapped)
            PostNotify(hwnd, CN_KNOBWRAPPED);
        if (stepped.value == knob.value)
            return;
        knob.value = stepped.value;
        Repaint(hwnd);
        if (!NotifyEnd(hwnd))
            PostNotify(hwnd, CN_KNOBCHANGED);
    }

    LRESULT KeyDown(HWND hwnd, KnobData& knob, WPARAM key)
    {
        const KeyAction action = NumericKey(key, GetKeyState(VK_CONTROL) < 0, knob.page, knob.min, knob.max);
        if (action.kind == KeyAction::Kind::None)
            return 0;
        if (action.kind == KeyAction::Kind::Step) {
            Step(hwnd, knob, static_cast<int>(action.amount));
        } else if (Set(hwnd, knob, action.amount) != knob.value && !NotifyEnd(hwnd)) {
            PostNotify(hwnd, CN_KNOBCHANGED);
        }
        // Leaves the key for KeyUp, which posts the single change notice for KNBS_NOTIFYEND when
        // that key is released, however often it repeated. Keys that NumericKey does not handle
        // return earlier and leave this state alone.
        Library().rememberedValue = knob.value;
        Library().lastKey = key;
        return 0;
    }

    LRESULT KeyUp(HWND hwnd, WPARAM key)
    {
        if (key != Library().lastKey || !NotifyEnd(hwnd))
            return 0;
        PostNotify(hwnd, CN_KNOBCHANGED);
        // Cleared so that another release of the same key, without a press between, posts nothing.
        Library().lastKey = 0;
        return 0;
    }

    SIZE KnobSize(const KnobData& knob)
    {
        return BitmapSize(knob.knob ? knob.knob : g_knobs.knob);
    }

    // Starts a turn, which EndTurn must undo in full: capture, pointer confinement, timer and the
    // `turning` mark.
    void Grab(HWND hwnd, const KnobData& knob)
    {
        if (StyleOf(hwnd) & KNBS_FOCUSABLE)
            SetFocus(hwnd);
        SetCapture(hwnd);
        const SIZE size = KnobSize(knob);
        POINT origin { 0, 0 };
        // ClipCursor takes screen coordinates, so the client origin is converted first. The
        // pointer is confined to the picture, not to the whole window.
        ClientToScreen(hwnd, &origin);
        const RECT confine { origin.x, origin.y, origin.x + size.cx, origin.y + size.cy };
        ClipCursor(&confine);
        g_knobs.turning = hwnd;
        SetTimer(hwnd, kCaptureWatchTimer, kCaptureWatchMs, nullptr);
        PostNotify(hwnd, CN_KNOBGRAB);
    }

    void Turn(HWND hwnd, KnobData& knob, LPARAM lParam)
    {
        // The halves are read as signed, because a captured mouse may report positions left of or
        // above the window: 0xFFFB means -5, not 65531.
        const LONG wanted = ValueFrom(hwnd, knob, static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))));
        if (wanted == knob.value)
            return;
        Set(hwnd, knob, wanted);
        if (!NotifyEnd(hwnd))
            PostNotify(hwnd, CN_KNOBCHANGED);
    }

    // The pointer is freed whenever the turn ends, also when the capture was taken away.
    void EndTurn(HWND hwnd)
    {
        // Several messages can end the same turn. The mark is cleared before the capture is
        // released, so a second call does nothing and the release is posted once.
        if (g_knobs.turning != hwnd)
            return;
        g_knobs.turning = {};
        KillTimer(hwnd, kCaptureWatchTimer);
        ClipCursor(nullptr);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        // The final change comes before the release notice, so a client handling the release has
        // already had the change.
        if (NotifyEnd(hwnd))
            PostNotify(hwnd, CN_KNOBCHANGED);
        PostNotify(hwnd, CN_KNOBRELEASE);
    }

    void Paint(HWND hwnd, HDC dc, const KnobData& knob)
    {
        // The background is filled here because WM_ERASEBKGND only reports itself done.
        FillControlBackground(hwnd, dc, knob.colours.face);
        CopyBitmap(dc, knob.knob ? knob.knob : g_knobs.knob, 0, 0);
        if ((StyleOf(hwnd) & KNBS_FOCUSABLE) && GetFocus() == hwnd) {
            const SIZE size = KnobSize(knob);
            const RECT focus { 0, 0, size.cx, size.cy };
            DrawFocusRect(dc, &focus);
        }
        const double angle = knob.value * knob.scale + knob.offset;
        if (StyleOf(hwnd) & KNBS_DOT) {
            const HBITMAP dot = knob.dot ? knob.dot : g_knobs.dot;
            const SIZE size = BitmapSize(dot);
            // The dot's centre lies at three quarters of the radius, and the sine is subtracted
            // because y grows downwards. With centre y 13, radius 9 and an angle of 90 degrees, y
            // is 13 - 6.75, cut to 6, before half the dot's height is taken off.
            const double distance = knob.radius * kDotDistance;
            CopyBitmap(dc, dot, static_cast<int>(std::trunc(knob.centreX + std::cos(angle) * distance)) - size.cx / 2,
                static_cast<int>(std::trunc(knob.centreY - std::sin(angle) * distance)) - size.cy / 2);
            return;
        }
        const HPEN pen = CreatePen(PS_SOLID, 1, knob.colours.text);
        // If the pen cannot be made, the pointer is drawn with the DC's current pen and there is
        // nothing to restore or delete.
        const HPEN old = pen ? HPEN(SelectObject(dc, pen)) : HPEN();
        MoveTo(dc, knob.centreX, knob.centreY);
        LineTo(dc, static_cast<int>(std::trunc(knob.centreX + std::cos(angle) * knob.radius)),
            static_cast<int>(std::trunc(knob.centreY - std::sin(angle) * knob.radius)));
        if (pen) {
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }

    LRESULT Create(HWND hwnd, LPARAM lParam)
    {
        KnobData* knob = NewRecord<KnobData>(hwnd);
        if (!knob)
            return -1;
        const HINSTANCE instance = InstanceOf(ControlClass::Knob);
        if (!g_knobs.knob)
            g_knobs.knob = LoadBitmap(instance, "KNBBMP");
        if (!g_knobs.dot)
            g_knobs.dot = LoadBitmap(instance, "KNBDOT");
        ++g_knobs.count;
        // Starting values until the messages change them; a new knob stands at 1, not at the start
        // of its range. Fields not set here keep what NewRecord gave them.
        knob->page = 10;
        knob->max = 100;
        knob->value = 1;
        knob->centreX = 12;
        knob->centreY = 13;
        knob->radius = 9;
        knob->colours = SystemColours();
        const WORD pointer = StyleOf(hwnd) & KNBS_BLUE;
        knob->colours.text = pointer ? kPointerColours[pointer] : GetSysColor(COLOR_BTNTEXT);
        // Must follow the range, as it reads min and max.
        SetScale(hwnd, *knob);
        return DefWindowProc(hwnd, WM_CREATE, 0, lParam);
    }

    LRESULT Destroy(HWND hwnd)
    {
        // First, while the record and window still exist: a knob destroyed in mid-turn would
        // otherwise leave the pointer confined.
        EndTurn(hwnd);
        if (--g_knobs.count == 0) {
            // The handles are also cleared, so that a knob created later loads the pictures again.
            // Bitmaps set through CM_SETKNOBLOOK are not deleted and stay with the client.
            for (HBITMAP* picture : { &g_knobs.knob, &g_knobs.dot }) {
                if (*picture)
                    DeleteObject(*picture);
                *picture = {};
            }
        }
        FreeRecord(hwnd);
        return 0;
    }

    LRESULT SetRange(HWND hwnd, KnobData& knob, WPARAM wParam, LPARAM lParam)
    {
        // The old limits are packed as 16 bits each, so a maximum of 70000 comes back as 4464. The
        // new minimum is also read as 16 bits, the new maximum as a full LONG.
        const auto previous = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(knob.min), static_cast<WORD>(knob.max)));
        knob.min = static_cast<int16_t>(wParam);
        knob.max = static_cast<LONG>(lParam);
        if (knob.value > knob.max)
            Set(hwnd, knob, knob.max);
        if (knob.value < knob.min)
            Set(hwnd, knob, knob.min);
        SetScale(hwnd, knob);
        // The same value stands at another angle in the new range.
        Repaint(hwnd);
        return previous;
    }

    LRESULT SetLook(KnobData& knob, WPARAM wParam, LPARAM lParam)
    {
        // The size serves as a check on the structure passed. Its contents are copied, so the
        // client's block need not outlive the call. A null bitmap handle brings back the library's
        // picture, and nothing is repainted here.
        if (wParam != sizeof(KnobLook) || !lParam)
            return 0;
        KnobLook look;
        std::memcpy(&look, reinterpret_cast<const void*>(lParam), sizeof look);
        knob.knob = HBITMAP(look.knobBitmap);
        knob.dot = HBITMAP(look.dotBitmap);
        knob.centreX = look.centreX;
        knob.centreY = look.centreY;
        knob.radius = look.radius;
        return 1;
    }

} // namespace

} // namespace fadro

using namespace fadro;

extern "C" LRESULT KNBWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return Create(hwnd, lParam);
    KnobData* knob = RecordOf<KnobData>(hwnd);
    if (!knob)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (COLORREF* slot = ColourSlot(knob->colours, msg))
        return StoreColour(hwnd, *slot, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        return Destroy(hwnd);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        Paint(hwnd, dc, *knob);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS;
    case WM_CHAR:
        return 1;
    case WM_KEYDOWN:
        return KeyDown(hwnd, *knob, wParam);
    case WM_KEYUP:
        return KeyUp(hwnd, wParam);
    case WM_LBUTTONDOWN:
        Grab(hwnd, *knob);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd)
            Turn(hwnd, *knob, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            // The release position is applied first, so the notices from EndTurn follow the final
            // value.
            Turn(hwnd, *knob, lParam);
            EndTurn(hwnd);
        }
        return 0;
    case WM_CANCELMODE:
        EndTurn(hwnd);
        return 0;
    case WM_TIMER:
        // Catches a capture lost without any other message handled here; the pointer is then freed
        // at the next tick, about 100 ms later at most.
        if (wParam == kCaptureWatchTimer && GetCapture() != hwnd)
            EndTurn(hwnd);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Repaint(hwnd);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case CM_SETKNOBLOOK:
        return SetLook(*knob, wParam, lParam);
    case CM_SETKNOBRANGE:
        return SetRange(hwnd, *knob, wParam, lParam);
    case CM_GETKNOBRANGE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(knob->min), static_cast<WORD>(knob->max)));
    case CM_SETKNOBVALUE:
        // Returns the previous value cut to 16 bits with its sign, whereas CM_GETKNOBVALUE gives
        // the full one. Setting a value this way posts no change notice.
        return static_cast<int16_t>(static_cast<WORD>(Set(hwnd, *knob, static_cast<LONG>(lParam))));
    case CM_GETKNOBVALUE:
        return knob->value;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
