/*
 * Follows one press from button or space key down to its release and turns it into a new state and
 * a posted notification. SwitchInput sorts the messages: Press records the window and shows the
 * pressed look, Move takes the look back while the mouse is outside, and Complete commits it. The
 * SwitchInteraction is shared by a class's windows, so handles are compared before a release
 * counts.
 */
#include "SwitchInput.h"

#include "platform/Resources.h"

namespace fadro {

namespace {

    void Press(SwitchInteraction& shared, const SwitchKind& kind, HWND hwnd, bool byKey)
    {
        if (!kind.staysIn(hwnd))
            kind.changeLook(hwnd);
        (byKey ? shared.keyPressed : shared.mousePressed) = hwnd;
        shared.inside = true;
        shared.pressedLook = 1;
    }

    // An off "Swi" already shows 1 from Press and stores that; an on one stayed in, so its look
    // changes here and 0 is stored. The switch is forgotten before setState, so painting then goes
    // by the stored state.
    void Complete(SwitchInteraction& shared, const SwitchKind& kind, HWND hwnd, bool control, bool shift)
    {
        if (kind.springsOut(hwnd)) {
            kind.changeLook(hwnd);
            shared.pressedLook = kind.state(hwnd) ? 0 : 1;
        }
        const WORD state = shared.pressedLook;
        ForgetSwitch(shared, hwnd);
        kind.setState(hwnd, state);
        PostNotify(hwnd, kind.releaseCode(control, shift));
    }

    void Move(SwitchInteraction& shared, const SwitchKind& kind, HWND hwnd, LPARAM lParam)
    {
        RECT client;
        GetClientRect(hwnd, &client);
        const POINT p { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
        const bool inside = PtInRect(&client, p);
        const bool was = shared.inside;
        shared.inside = inside;
        // The inside flag is updated before this exit because the release tests it even for a
        // switch whose look stays in.
        if (shared.mousePressed != hwnd || kind.staysIn(hwnd) || inside == was)
            return;
        kind.changeLook(hwnd);
        shared.pressedLook = inside ? 1 : 0;
    }

} // namespace

bool Operated(const SwitchInteraction& shared, HWND hwnd)
{
    return shared.mousePressed == hwnd || shared.keyPressed == hwnd;
}

void ForgetSwitch(SwitchInteraction& shared, HWND hwnd)
{
    if (shared.mousePressed == hwnd)
        shared.mousePressed = {};
    if (shared.keyPressed == hwnd)
        shared.keyPressed = {};
}

bool SwitchInput(SwitchInteraction& shared, const SwitchKind& kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
        // Auto-repeat sends further key-downs while space is held; Operated drops them.
        if (wParam == VK_SPACE && !Operated(shared, hwnd))
            Press(shared, kind, hwnd, true);
        return true;
    case WM_KEYUP:
        if (wParam == VK_SPACE && shared.keyPressed == hwnd)
            Complete(shared, kind, hwnd, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0);
        return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // A space press in progress owns the switch, so mouse buttons are ignored until the key is
        // released.
        if (shared.keyPressed == hwnd)
            return true;
        SetCapture(hwnd);
        SetFocus(hwnd);
        Press(shared, kind, hwnd, false);
        return true;
    case WM_MOUSEMOVE:
        Move(shared, kind, hwnd, lParam);
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (shared.mousePressed != hwnd)
            return true;
        ReleaseCapture();
        if (shared.inside) {
            shared.inside = false;
            Complete(shared, kind, hwnd, wParam & MK_CONTROL, wParam & MK_SHIFT);
        }
        // Needed for a release outside, where Complete did not run: the press is dropped and the
        // state stays as it was.
        shared.mousePressed = {};
        return true;
    default:
        return false;
    }
}

} // namespace fadro
