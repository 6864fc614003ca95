/*
 * Runs a nested message loop from a mouse press on a scroll bar until the button comes up or the
 * capture is lost. Run settles which part was pressed and sends its first code, then hands mouse
 * messages to Follow and its own timer's to Repeat. The three share the pressed part, while what
 * is drawn lives in the target's ScrollState. That state is fetched afresh on each step, because a
 * code sent to the notified window may end with the window gone.
 */
#include "stdcontrols/ScrollTracker.h"

#include "platform/Controls.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Windows.h"

#include <algorithm>

namespace platform::controls {

namespace {

POINT PointOf(LPARAM lParam)
{
    // The casts to SHORT keep the sign: with the mouse captured, a point left of the client area
    // arrives as 0xFFF6 and must read as -10, not 65526.
    return POINT { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))), static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
}

WPARAM CodeOf(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    case ScrollPart::Thumb:
    case ScrollPart::None:
        break;
    }
    // Run and Repeat keep the thumb and None away from here, so this value only completes the
    // switch.
    return SB_ENDSCROLL;
}

bool ArrowDisabled(const ScrollState& state, ScrollPart part)
{
    return (part == ScrollPart::LineUp && (state.disabledArrows & ESB_DISABLE_LTUP))
        || (part == ScrollPart::LineDown && (state.disabledArrows & ESB_DISABLE_RTDN));
}

} // namespace

ScrollGeometry ScrollTracker::Geometry(const ScrollState& state) const
{
    return ScrollGeometry(m_target.bar(), m_target.vertical, state);
}

void ScrollTracker::Send(WPARAM code, int position) const
{
    SendMessage(m_target.notify, m_target.vertical ? WM_VSCROLL : WM_HSCROLL, code,
        MAKELPARAM(static_cast<WORD>(position), m_target.control.value));
}

void ScrollTracker::Run(POINT start)
{
    ScrollState* state = m_target.state();
    if (!state || !IsWindowEnabled(m_target.capture))
        return;
    // Hit-testing uses a copy without a drag offset, so the thumb lies where the position puts it.
    ScrollState plain = *state;
    plain.dragOffset.reset();
    ScrollGeometry geometry = Geometry(plain);
    m_part = geometry.HitTest(start);
    if (m_part == ScrollPart::None || ArrowDisabled(*state, m_part))
        return;
    state->pressed = m_part;
    if (m_part == ScrollPart::Thumb) {
        // With the track at 16, the thumb at 40 and a press at 45, the grab is 5 and the drag
        // offset 24. A later move to 60 gives 60 - 5 - 16 = 39, so the thumb keeps its place under
        // the mouse.
        m_grab = geometry.Along(start) - geometry.ThumbStart();
        state->dragOffset = geometry.ThumbStart() - geometry.TrackStart();
        m_trackedPosition = state->position;
    }
    m_target.repaint();
    SetCapture(m_target.capture);
    if (m_part != ScrollPart::Thumb) {
        Send(CodeOf(m_part), 0);
        SetTimer(m_target.capture, kTimerId, kFirstDelayMs, nullptr);
    }
    POINT at = start;
    for (bool done = false; !done && GetCapture() == m_target.capture;) {
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // This inner loop has taken the WM_QUIT, so it is posted again for the outer loop to
            // end on.
            PostQuitMessage(msg.wParam);
            break;
        }
        if (CallMsgFilter(&msg, MSGF_SCROLLBAR))
            continue;
        bool ours = msg.hwnd == m_target.capture;
        if (ours && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
            at = PointOf(msg.lParam);
            Follow(at);
            // The release has already gone through Follow, so the drop uses the point where the
            // button came up.
            done = msg.message == WM_LBUTTONUP;
        } else if (ours && msg.message == WM_TIMER && msg.wParam == kTimerId) {
            Repeat(at);
            // Setting the same timer id again replaces the 400 ms first delay with the 50 ms
            // repeat.
            SetTimer(m_target.capture, kTimerId, kRepeatMs, nullptr);
        } else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (IsWindow(m_target.capture)) {
        KillTimer(m_target.capture, kTimerId);
        if (GetCapture() == m_target.capture)
            ReleaseCapture();
    }
    state = m_target.state();
    if (!state)
        return;
    // Kept before the reset below, which lets the repaint show the thumb at the stored position
    // again. Nothing here writes that position: the window must do so when it gets the code.
    std::optional<int> dropped = state->dragOffset;
    state->pressed = ScrollPart::None;
    state->dragOffset.reset();
    m_target.repaint();
    if (m_part == ScrollPart::Thumb && dropped)
        Send(SB_THUMBPOSITION, Geometry(*state).PositionAtOffset(*dropped));
    Send(SB_ENDSCROLL, 0);
}

void ScrollTracker::Follow(POINT at)
{
    ScrollState* state = m_target.state();
    if (!state)
        return;
    ScrollState plain = *state;
    plain.dragOffset.reset();
    plain.pressed = ScrollPart::None;
    ScrollGeometry geometry = Geometry(plain);
    if (m_part == ScrollPart::Thumb) {
        int offset = std::clamp(geometry.Along(at) - m_grab - geometry.TrackStart(), 0, geometry.Travel());
        int position = geometry.PositionAtOffset(offset);
        if (offset != state->dragOffset) {
            state->dragOffset = offset;
            m_target.repaint();
        }
        // Several pixels can stand for one position, so a code goes out only when the position
        // changes.
        if (position != m_trackedPosition) {
            m_trackedPosition = position;
            Send(SB_THUMBTRACK, position);
        }
        return;
    }
    // Sliding off the part shows it released, but m_part stays, so coming back presses it again.
    ScrollPart shown = geometry.HitTest(at) == m_part ? m_part : ScrollPart::None;
    if (shown != state->pressed) {
        state->pressed = shown;
        m_target.repaint();
    }
}

void ScrollTracker::Repeat(POINT at)
{
    ScrollState* state = m_target.state();
    if (!state || m_part == ScrollPart::Thumb)
        return;
    ScrollState plain = *state;
    plain.dragOffset.reset();
    // A page press stops repeating once the thumb has come to the mouse.
    if (Geometry(plain).HitTest(at) == m_part)
        Send(CodeOf(m_part), 0);
}

} // namespace platform::controls
