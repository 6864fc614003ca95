// "Bitmap Button": press, repeat and release by mouse, space key and program, the latch it toggles,
// and its messages. Notifications are sent.

#include "BitmapButton.h"

#include "ControlRecord.h"
#include "FramePainters.h"
#include "LibraryState.h"
#include "WindowProcedures.h"

#include "platform/Bitmaps.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Resources.h"

namespace fadro {

namespace {

    // Runs a push button through its window procedure: WM_CREATE attaches a record to the window,
    // and later messages look it up and work on it. Mouse, space key and CM_PRESS each set the
    // pressed flag and start the repeat timer, and a press that is carried through ends in
    // Unpress, which toggles the latch. A mouse press also takes the capture, whose holder is kept
    // in g_buttons beside the pictures that the buttons share. WM_DESTROY gives up the button's
    // share of the pictures and frees the record.
    constexpr UINT kRepeatTimer = 1;
    constexpr WORD kDefaultRepeatMs = 500;
    constexpr COLORREF kLightGrey = RGB(192, 192, 192);
    constexpr COLORREF kGreyFace = RGB(128, 128, 128);

    // Shared by all buttons. One captureHolder is enough because only one window can have the
    // mouse capture at a time.
    ButtonPictures g_buttons;

    // Paints at once instead of waiting for the queue to empty, so the new look is on screen
    // before a notification starts work in the parent.
    void Repaint(HWND hwnd)
    {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }

    void Notify(HWND hwnd, WORD code)
    {
        SendNotify(hwnd, code);
    }

    // With this style the press, repeat and pointer codes are held back, and a completed press
    // sends CN_CLICKED whatever the modifier keys.
    bool OneNotify(HWND hwnd)
    {
        return StyleOf(hwnd) & PBNS_ONENOTIFY;
    }

    // Runs once for each button and adds the lamp colours its style asks for to the shared set.
    // Every call raises the count, so each needs one ReleasePictures to match it.
    void LoadPictures(HWND hwnd)
    {
        const HINSTANCE instance = InstanceOf(ControlClass::BitmapButton);
        const WORD style = StyleOf(hwnd);
        const bool colour = Library().colour;
        HBITMAP loaded;
        const struct {
            WORD bit;
            LampColour colour;
        } lamps[] = { { PBNS_GREENLAMP, kGreenLamp }, { PBNS_REDLAMP, kRedLamp }, { PBNS_BLUELAMP, kBlueLamp } };
        for (const auto& lamp : lamps) {
            if (!(style & lamp.bit))
                continue;
            if (!LoadLamps(instance, colour, lamp.colour, g_buttons.lamps, loaded))
                continue;
            if (colour) {
                // On a colour display a second set is loaded and its light grey, 192, is turned
                // into 128, which leaves the first set unchanged.
                LoadLamps(instance, true, lamp.colour, g_buttons.greyLamps, loaded);
                CHANGEBITMAPCOLOR(g_buttons.greyLamps.on[lamp.colour], kLightGrey, kGreyFace);
                CHANGEBITMAPCOLOR(g_buttons.greyLamps.off[lamp.colour], kLightGrey, kGreyFace);
                // The second load was given the same variable, so it is pointed back at the normal
                // picture before the size is taken.
                loaded = g_buttons.lamps.on[lamp.colour];
            }
            g_buttons.lampSize = BitmapSize(loaded);
        }
        if (!g_buttons.border)
            g_buttons.border = LoadBitmap(instance, "PBNBORDER");
        if (!g_buttons.bottom)
            g_buttons.bottom = LoadBitmap(instance, "PBNBOTTOM");
        ++g_buttons.count;
    }

    // Only the last button deletes the pictures. The strip handles are cleared as well, because
    // LoadPictures loads a strip only when its handle is null.
    void ReleasePictures()
    {
        if (--g_buttons.count > 0)
            return;
        DeleteLamps(g_buttons.lamps);
        DeleteLamps(g_buttons.greyLamps);
        for (HBITMAP* strip : { &g_buttons.border, &g_buttons.bottom }) {
            if (*strip)
                DeleteObject(*strip);
            *strip = {};
        }
    }

    LRESULT Create(HWND hwnd, LPARAM lParam)
    {
        BitmapButtonData* button = NewRecord<BitmapButtonData>(hwnd);
        // Returning -1 makes the window's creation fail. Nothing shared has been taken yet, so
        // there is nothing to give back.
        if (!button)
            return -1;
        button->colours = SystemColours();
        if (NoEmboss())
            SetStyleBits(hwnd, PBNS_FLATTEXT, true);
        LoadPictures(hwnd);
        SnapToEven(hwnd);
        button->repeatMs = kDefaultRepeatMs;
        JoinDefaultFont();
        const LRESULT result = DefWindowProc(hwnd, WM_CREATE, 0, lParam);
        // The dialog has to know the id of its default button, or the Enter key would not lead to
        // this one.
        if (StyleOf(hwnd) & PBNS_DEFAULT)
            SendMessage(GetParent(hwnd), DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), 0);
        return result;
    }

    // Ends a press: the latch toggles before the repaint, so the lamp shows the new state.
    void Unpress(HWND hwnd, BitmapButtonData& button)
    {
        button.flags &= static_cast<WORD>(~(kPressed | kKeyPressed));
        button.flags ^= kLatched;
        Repaint(hwnd);
    }

    // Completes a press: the latch toggles and the code goes out.
    void Complete(HWND hwnd, BitmapButtonData& button, WORD code)
    {
        Unpress(hwnd, button);
        // Goes out after the toggle, so a parent that asks for the latch while handling the code
        // gets the new state.
        Notify(hwnd, OneNotify(hwnd) ? CN_CLICKED : code);
    }

    // Shift wins when both keys are held.
    WORD CodeFromFlags(bool shift, bool control)
    {
        return shift ? CN_SHIFTRELEASED : control ? CN_CTRLRELEASED : CN_RELEASED;
    }

    // A release of the mouse interaction (button up, cancel mode, focus loss): only for the holder.
    void ReleaseCaptured(HWND hwnd, BitmapButtonData& button, WORD code)
    {
        if (g_buttons.captureHolder != hwnd)
            return;
        // Cleared before the capture is released and the code is sent, so a cancel or focus loss
        // arriving meanwhile finds no holder and cannot complete the press twice.
        g_buttons.captureHolder = {};
        ReleaseCapture();
        KillTimer(hwnd, kRepeatTimer);
        // If the pointer was dragged off the button, Track has already cleared kPressed, and the
        // release neither toggles the latch nor sends a code.
        if (button.flags & kPressed)
            Complete(hwnd, button, code);
    }

    void Press(HWND hwnd, BitmapButtonData& button, bool doubleClick)
    {
        if (button.flags & kPressed)
            return;
        // Comes before the capture is recorded: the window losing the focus may be another button
        // with a mouse press to end, and it checks captureHolder for that.
        if (StyleOf(hwnd) & PBNS_FOCUSABLE)
            SetFocus(hwnd);
        button.flags |= kPressed;
        g_buttons.captureHolder = hwnd;
        SetCapture(hwnd);
        SetTimer(hwnd, kRepeatTimer, button.repeatMs, nullptr);
        Repaint(hwnd);
        if (!OneNotify(hwnd))
            Notify(hwnd, doubleClick ? CN_DBLPRESSED : CN_PRESSED);
    }

    // While the capture is held, kPressed follows whether the pointer is over the button, and only
    // a crossing repaints and notifies. The timer runs on outside, but WM_TIMER sends nothing
    // while the flag is clear.
    void Track(HWND hwnd, BitmapButtonData& button, LPARAM lParam)
    {
        if (g_buttons.captureHolder != hwnd)
            return;
        RECT client;
        GetClientRect(hwnd, &client);
        // Outside the window a coordinate can be negative, so each word is read as signed: 0xFFFB
        // is -5.
        const POINT at { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
        const bool inside = PtInRect(&client, at);
        const bool pressed = button.flags & kPressed;
        if (pressed == inside)
            return;
        button.flags ^= kPressed;
        Repaint(hwnd);
        if (!OneNotify(hwnd))
            Notify(hwnd, inside ? CN_POINTERIN : CN_POINTEROUT);
    }

    // CM_PRESS: a press or release by the program, or a new repeat interval.
    LRESULT ProgramPress(HWND hwnd, BitmapButtonData& button, WPARAM wParam)
    {
        // A press by the program takes no capture and sends no CN_PRESSED, but its timer does lead
        // to CN_REPEAT unless the style holds that back.
        if (wParam == 1) {
            if (!(button.flags & kPressed)) {
                button.flags |= kPressed;
                SetTimer(hwnd, kRepeatTimer, button.repeatMs, nullptr);
                Repaint(hwnd);
            }
            return 0;
        }
        if (wParam == 0 && (button.flags & kPressed)) {
            KillTimer(hwnd, kRepeatTimer);
            // Unpress and not Complete: the latch toggles, but the program gets no notification of
            // its own act.
            Unpress(hwnd, button);
            return 0;
        }
        // Larger values are an interval in milliseconds. A timer already running keeps its old
        // period, so 200 takes effect with the next press.
        const WORD previous = button.repeatMs;
        button.repeatMs = wParam;
        return previous;
    }

    void FocusChange(HWND hwnd, const BitmapButtonData& button)
    {
        const HDC dc = GetDC(hwnd);
        DrawButtonFocus(hwnd, dc, button);
        ReleaseDC(hwnd, dc);
    }

    void KillFocus(HWND hwnd, BitmapButtonData& button)
    {
        FocusChange(hwnd, button);
        InvalidateRect(hwnd, nullptr, FALSE);
        // Ends a mouse press first. Completing it clears kKeyPressed too, so the branch below
        // cannot complete the same press again.
        ReleaseCaptured(hwnd, button, CN_RELEASED);
        // A space-key press takes no capture; without its key-up it would repeat for ever.
        if ((button.flags & kKeyPressed) && g_buttons.captureHolder != hwnd) {
            KillTimer(hwnd, kRepeatTimer);
            Complete(hwnd, button, CN_RELEASED);
        }
        UpdateWindow(hwnd);
    }

    LRESULT KeyDown(HWND hwnd, BitmapButtonData& button, WPARAM key)
    {
        // A held key sends WM_KEYDOWN over and over; these are dropped while the button is
        // pressed, so repeats come from the timer alone.
        if (key != VK_SPACE || (button.flags & kPressed))
            return 0;
        button.flags |= kPressed | kKeyPressed;
        SetTimer(hwnd, kRepeatTimer, button.repeatMs, nullptr);
        Repaint(hwnd);
        if (!OneNotify(hwnd))
            Notify(hwnd, CN_PRESSED);
        return 0;
    }

    LRESULT KeyUp(HWND hwnd, BitmapButtonData& button, WPARAM key)
    {
        if (key != VK_SPACE || !(button.flags & kPressed))
            return 0;
        // WM_KEYUP does not carry the modifier keys as WM_LBUTTONUP does, so they are asked for
        // here; a negative state means the key is down.
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool control = GetKeyState(VK_CONTROL) < 0;
        KillTimer(hwnd, kRepeatTimer);
        Complete(hwnd, button, CodeFromFlags(shift, control));
        return 0;
    }

    LRESULT Destroy(HWND hwnd, const BitmapButtonData& button)
    {
        // Create joined the default font, and only a button without a font of its own still has to
        // leave it here.
        if (!button.font)
            LeaveDefaultFont();
        if (g_buttons.captureHolder == hwnd)
            g_buttons.captureHolder = {};
        ReleasePictures();
        // The reference points into this record, so nothing may use button after this line.
        FreeRecord(hwnd);
        return DefWindowProc(hwnd, WM_DESTROY, 0, 0);
    }

} // namespace

// Gives the library's other sources access to the shared state, which the unnamed namespace hides
// from them.
ButtonPictures& Buttons()
{
    return g_buttons;
}

} // namespace fadro

using namespace fadro;

extern "C" LRESULT PBNWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return Create(hwnd, lParam);
    BitmapButtonData* button = RecordOf<BitmapButtonData>(hwnd);
    // Some messages, such as WM_NCCREATE, arrive before WM_CREATE has made the record.
    if (!button)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (COLORREF* slot = ColourSlot(button->colours, msg)) {
        StoreColour(hwnd, *slot, wParam, lParam);
        // A text colour also switches to flat text, the same style bit Create sets when there is
        // no embossing.
        if (msg == CM_SETTEXTCOLOR)
            SetStyleBits(hwnd, PBNS_FLATTEXT, true);
        return 1;
    }
    switch (msg) {
    case WM_DESTROY:
        return Destroy(hwnd, *button);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        PaintButton(hwnd, dc, *button);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Press(hwnd, *button, msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        Track(hwnd, *button, lParam);
        return 0;
    case WM_LBUTTONUP:
        ReleaseCaptured(hwnd, *button, CodeFromFlags(wParam & MK_SHIFT, wParam & MK_CONTROL));
        return 0;
    case WM_CANCELMODE:
        ReleaseCaptured(hwnd, *button, CN_RELEASED);
        return 0;
    case WM_TIMER:
        if ((button->flags & kPressed) && !OneNotify(hwnd))
            Notify(hwnd, CN_REPEAT);
        return 0;
    case WM_KEYDOWN:
        return KeyDown(hwnd, *button, wParam);
    case WM_KEYUP:
        return KeyUp(hwnd, *button, wParam);
    case WM_SETFOCUS:
        FocusChange(hwnd, *button);
        return 0;
    case WM_KILLFOCUS:
        KillFocus(hwnd, *button);
        return 0;
    case CM_SETBITMAP: {
        const HBITMAP previous = button->bitmap;
        button->bitmap = HBITMAP(wParam);
        if (button->bitmap)
            FIXBITMAPCOLORS(hwnd, button->bitmap);
        // A nonzero low word in lParam leaves the repaint to the caller.
        if (LOWORD(static_cast<uint64_t>(lParam)) == 0)
            InvalidateRect(hwnd, nullptr, FALSE);
        return static_cast<WORD>(previous);
    }
    case CM_PRESS:
        return ProgramPress(hwnd, *button, wParam);
    case CM_SETDEFAULT:
        if (wParam == 0 || wParam == 1)
            SetStyleBits(hwnd, PBNS_DEFAULT, wParam == 1);
        Repaint(hwnd);
        return 1;
    case CM_SETLATCH:
        // Setting the state the latch already has repaints nothing, and no notification is sent in
        // either case.
        if (LOBYTE(wParam) != ((button->flags & kLatched) ? 1 : 0)) {
            button->flags = static_cast<WORD>((button->flags & ~kLatched) | ((wParam & 1) ? kLatched : 0));
            Repaint(hwnd);
        }
        return 1;
    case CM_GETLATCH:
        return (button->flags & kLatched) ? 1 : 0;
    case WM_GETDLGCODE:
        // Tells the dialog manager that this is a push button and whether it is the default one,
        // so the dialog can move the default mark between buttons.
        return (StyleOf(hwnd) & PBNS_DEFAULT) ? DLGC_DEFPUSHBUTTON : (DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON);
    case WM_SETTEXT: {
        // The default handling stores the new text first, so the repaint requested after it shows
        // that text.
        const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        return SetControlFont(hwnd, button->font, wParam, lParam, false);
    case WM_GETFONT:
        return static_cast<WORD>(button->font);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
