/*
 * Queues mouse and key events as the display reports them and turns the event at the head into a
 * window message when a task asks for input. Button and key callbacks update m_async at once, then
 * Push stamps the event and wakes the task likely to want it. Take works out the route afresh,
 * since focus, capture and windows may have changed while the event waited. NoteTaken brings
 * m_sync up to each event as it leaves the queue, so KeyState follows what tasks have taken while
 * AsyncKeyState follows what has arrived. An event that belongs to another task stops Take, which
 * keeps input in order across tasks.
 */
#include "user/InputRouter.h"

#include "display/HostPointer.h"
#include "kernel/Desktop.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/Rects.h"
#include "user/MessageFilter.h"
#include "user/SessionEnd.h"
#include "user/WindowManager.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// The bits of a key state byte, in m_async and m_sync alike: the high bit while the key is held,
// the low bit flipped by each fresh key press.
constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

bool IsExtendedKey(int vk)
{
    // VK_PRIOR to VK_DOWN is one unbroken run: page up and down, end, home and the four arrows.
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_DIVIDE;
}

LPARAM PackPoint(POINT p)
{
    // The WORD casts keep the low 16 bits, so a negative coordinate survives: -10 packs as 0xFFF6
    // and reads back as -10 through a signed 16-bit type.
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

} // namespace

InputRouter::InputRouter(WindowManager& windows)
    : m_windows(windows)
    , m_saver(windows)
    , m_switchKeys(windows)
{
    m_cursor = POINT { m_windows.Settings().Metric(SM_CXSCREEN) / 2, m_windows.Settings().Metric(SM_CYSCREEN) / 2 };
    m_shape = m_windows.Cursors().Standard(IDC_ARROW);
    // Registration comes last, so callbacks find the cursor position and shape already set.
    display::SetInputSink(this);
}

InputRouter::~InputRouter()
{
    // Another router may have registered since; its registration must stay.
    if (display::CurrentInputSink() == this)
        display::SetInputSink(nullptr);
}

POINT InputRouter::Clamped(POINT p) const
{
    RECT r = ClipRect();
    // Right and bottom lie outside a RECT, hence the -1: with a clip of 0 to 640, x = 700 becomes
    // 639. The max keeps the upper bound from falling below the lower one when the clip is empty,
    // which std::clamp does not allow.
    return POINT { std::clamp(p.x, r.left, std::max(r.left, r.right - 1)), std::clamp(p.y, r.top, std::max(r.top, r.bottom - 1)) };
}

// Reads m_async, which MouseButton and Key update before they call Push, so a press counts among
// its own flags.
WPARAM InputRouter::ButtonFlags() const
{
    WPARAM flags = 0;
    if (m_async[VK_LBUTTON] & kDown)
        flags |= MK_LBUTTON;
    if (m_async[VK_RBUTTON] & kDown)
        flags |= MK_RBUTTON;
    if (m_async[VK_MBUTTON] & kDown)
        flags |= MK_MBUTTON;
    if (m_async[VK_SHIFT] & kDown)
        flags |= MK_SHIFT;
    if (m_async[VK_CONTROL] & kDown)
        flags |= MK_CONTROL;
    return flags;
}

void InputRouter::CloseRequested() { RequestSessionEnd(m_windows.GetDesktop()); }

void InputRouter::MouseMoved(POINT screen)
{
    // While the host has yet to confirm a placing, its reports are old positions and would drag
    // the cursor back from where SetCursorPos put it.
    if (!m_hostBehind)
        MoveTo(screen);
}

void InputRouter::PointerPlaced(UINT serial)
{
    // Only the newest placing ends the wait: with 4 and 5 both under way, the report for 4 changes
    // nothing.
    if (serial == m_placeSerial)
        m_hostBehind = false;
}

// Brings the host pointer in line with the show count and clip already in force here.
void InputRouter::PointerArrived()
{
    if (display::HostPointer* host = display::CurrentHostPointer()) {
        host->Show(m_showCount >= 0);
        ConfineHostPointer(*host);
    }
}

void InputRouter::MoveTo(POINT screen)
{
    screen = Clamped(screen);
    // Compared after clamping, so pushing on against the edge of the clip queues nothing.
    if (screen.x == m_cursor.x && screen.y == m_cursor.y)
        return;
    m_cursor = screen;
    // Moves waiting at the end of the queue merge: only where the mouse is now matters.
    if (!m_events.empty() && m_events.back().kind == Kind::Move) {
        // A merged move does not go through Push, so the idle time restarts here. Only the last
        // event merges: a move queued before a click keeps its own place and point.
        m_saver.Rearm();
        m_events.back().pt = screen;
        m_events.back().time = m_windows.GetDesktop().Clock().Now32();
        return;
    }
    Event e;
    e.kind = Kind::Move;
    Push(e);
}

void InputRouter::MouseButton(UINT button, bool down, POINT screen)
{
    // ButtonMessage takes whatever is neither left nor right for the middle button, so other
    // buttons must stop here.
    if (button != VK_LBUTTON && button != VK_RBUTTON && button != VK_MBUTTON)
        return;
    MouseMoved(screen); // unless stale: then the button goes where the cursor is
    BYTE& state = m_async[static_cast<size_t>(button)];
    if (down && !(state & kDown))
        m_pressedSinceAsk[static_cast<size_t>(button)] = true;
    // The state changes before Push, because ButtonFlags reads it there.
    state = down ? static_cast<BYTE>(kDown | (state & kToggled)) : static_cast<BYTE>(state & kToggled);
    Event e;
    e.kind = Kind::Button;
    e.vk = button;
    e.down = down;
    Push(e);
}

void InputRouter::Key(UINT virtualKey, bool down, bool, std::optional<std::string> typed)
{
    // The code indexes arrays of 256 entries from here on, in NoteTaken too.
    if (virtualKey == 0 || virtualKey > 0xFF)
        return;
    BYTE& state = m_async[static_cast<size_t>(virtualKey)];
    Event e;
    e.kind = Kind::Key;
    e.vk = virtualKey;
    e.down = down;
    // Must be read before the down bit is set below, or every press would look like a repeat.
    e.repeat = down && (state & kDown);
    if (down && !e.repeat) {
        // Only a fresh press flips the toggle, so holding the key flips it once. Caps Lock pressed
        // and released twice goes 0x00, 0x81, 0x01, 0x80, 0x00.
        state ^= kToggled;
        m_pressedSinceAsk[static_cast<size_t>(virtualKey)] = true;
    }
    state = down ? static_cast<BYTE>(state | kDown) : static_cast<BYTE>(state & ~kDown);
    // When Alt itself goes up its down bit is already clear, so the key is tested by name too; its
    // release then still counts as a system key.
    e.alt = (m_async[VK_MENU] & kDown) || virtualKey == VK_MENU;
    if (down)
        e.typed = std::move(typed);
    Push(std::move(e));
}

void InputRouter::Push(Event e)
{
    // The stamping comes first because LikelyTask looks up the window under e.pt.
    e.pt = m_cursor;
    e.time = m_windows.GetDesktop().Clock().Now32();
    e.buttons = ButtonFlags();
    m_saver.Rearm();
    Task* task = LikelyTask(e);
    // Nobody would take it: the desktop itself gets the click. A key still passes the keyboard
    // hooks, which hear keys while no window is active.
    bool hooked = e.kind == Kind::Key && m_windows.Hooks().Any(WH_KEYBOARD);
    // With other events waiting, an unclaimed one is kept: handling those may give a window the
    // focus or put one under the point before its turn comes.
    if (!task && m_events.empty() && !hooked)
        return;
    m_events.push_back(std::move(e));
    // Without a likely task everyone is woken, since whichever task looks first can clear the
    // event from the head.
    if (task)
        m_windows.GetDesktop().Wake(*task);
    else
        m_windows.GetDesktop().ForEachTask([&](Task& t) { m_windows.GetDesktop().Wake(t); });
}

// A guess made without sending messages: it follows focus, capture and the window under the point
// but cannot know about HTTRANSPARENT answers. Take decides, and wakes the right task if the guess
// was wrong.
Task* InputRouter::LikelyTask(const Event& e) const
{
    Window* w = nullptr;
    if (e.kind == Kind::Key) {
        w = m_windows.Find(m_windows.Focus().Focus());
        if (!w)
            w = m_windows.Find(m_windows.Focus().Active());
    } else {
        w = m_windows.Find(m_windows.Focus().Capture());
        if (!w)
            w = m_windows.WindowAtPoint(e.pt, {}, true);
    }
    return w ? w->task : nullptr;
}

bool InputRouter::HasInputFor(const Task& task) const
{
    if (m_events.empty())
        return false;
    Task* likely = LikelyTask(m_events.front());
    // A head event without a likely task counts as input for every task, or it could block the
    // queue for good.
    return !likely || likely == &task;
}

UINT InputRouter::ButtonMessage(const Event& e, const Window& target, bool client) const
{
    UINT message = WM_MOUSEMOVE;
    if (e.kind == Kind::Button) {
        UINT down = e.vk == VK_LBUTTON ? WM_LBUTTONDOWN : e.vk == VK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        // Relies on the message numbers: up is down + 1 and the double click is down + 2, for all
        // three buttons.
        message = e.down ? down : static_cast<UINT>(down + 1);
        const SystemSettings& s = m_windows.Settings();
        // Double clicks come to client areas only of classes that ask; frames always get them.
        bool wanted = !client || (target.cls->info.style & CS_DBLCLKS);
        // The unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. A
        // press after a double click is single again, so four quick presses give single, double,
        // single, double. m_lastClick changes only when a press is taken, so peeking twice gives
        // the same message.
        if (e.down && wanted && m_lastClick.hwnd == target.handle && m_lastClick.vk == e.vk && !m_lastClick.wasDouble
            && e.time - m_lastClick.time <= s.DoubleClickMs()
            && std::abs(e.pt.x - m_lastClick.pt.x) <= s.Metric(SM_CXDOUBLECLK) / 2
            && std::abs(e.pt.y - m_lastClick.pt.y) <= s.Metric(SM_CYDOUBLECLK) / 2)
            message = static_cast<UINT>(down + 2);
    }
    // The frame messages stand in the same order as the client ones, so a shift is enough:
    // WM_LBUTTONDOWN, 0x201, becomes 0xA1, WM_NCLBUTTONDOWN.
    return client ? message : static_cast<UINT>(message - WM_MOUSEMOVE + WM_NCMOUSEMOVE);
}

InputRouter::Route InputRouter::RouteMouse(const Event& e, Task& self)
{
    Route r;
    // Windows that answered HTTRANSPARENT; each new round looks past them to what lies beneath.
    std::vector<HWND> skip;
    for (;;) {
        Window* w = m_windows.Find(m_windows.Focus().Capture());
        bool captured = w != nullptr;
        if (!w)
            w = m_windows.WindowAtPoint(e.pt, skip, true);
        if (!w)
            return r;
        r.task = w->task;
        // Another task's window is not hit-tested here: that task does so in its own Take.
        if (w->task != &self) {
            r.to = Route::To::OtherTask;
            return r;
        }
        HWND hwnd = w->handle;
        r.hit = HTCLIENT;
        // Capture skips the hit test, and a disabled window is not asked. WM_NCHITTEST runs
        // program code, which may destroy the window.
        if (!captured)
            r.hit = w->Disabled() ? HTERROR : m_windows.Send(hwnd, WM_NCHITTEST, 0, PackPoint(e.pt));
        // Only the handle is kept across the send; if the window is gone, the routing starts again
        // with what is there now.
        if ((w = m_windows.Find(hwnd)) == nullptr)
            continue;
        if (r.hit == HTTRANSPARENT) {
            skip.push_back(hwnd);
            continue;
        }
        if (r.hit == HTERROR) {
            if (e.kind == Kind::Button && e.down)
                m_windows.Send(hwnd, WM_SETCURSOR, hwnd.value, MAKELPARAM(static_cast<WORD>(HTERROR), WM_LBUTTONDOWN));
            // The route still says Nobody here, so Take drops the event.
            return r;
        }
        bool client = r.hit == HTCLIENT;
        r.to = Route::To::Self;
        r.msg.hwnd = hwnd;
        r.msg.message = ButtonMessage(e, *w, client);
        r.msg.time = e.time;
        r.msg.pt = e.pt;
        if (client) {
            // Under capture the point may lie outside the client area: (150, 90) with the origin
            // at (100, 100) gives (50, -10).
            POINT origin = m_windows.ClientOrigin(*w);
            r.msg.wParam = e.buttons;
            r.msg.lParam = PackPoint(POINT { e.pt.x - origin.x, e.pt.y - origin.y });
        } else {
            r.msg.wParam = static_cast<WPARAM>(r.hit);
            r.msg.lParam = PackPoint(e.pt);
        }
        return r;
    }
}

// The key data of WM_KEYDOWN and its kin: repeat count 1, the virtual key in the scan code byte,
// then flags for extended, Alt, previously down and release. Releasing VK_UP (0x26) without Alt
// gives 0xC1260001.
LPARAM InputRouter::KeyData(const Event& e)
{
    DWORD data = 1 | (static_cast<DWORD>(e.vk & 0xFF) << 16);
    if (IsExtendedKey(e.vk))
        data |= 1u << 24;
    if (e.alt)
        data |= 1u << 29;
    if (e.repeat || !e.down)
        data |= 1u << 30;
    if (!e.down)
        data |= 1u << 31;
    return static_cast<LPARAM>(data);
}

SwitchKeys::Press InputRouter::PressOf(const Event& e) const
{
    // Ctrl and Shift come from the taken state: by now the user may have released them, in events
    // still waiting behind this one.
    return SwitchKeys::Press { e.vk, e.alt, KeyState(VK_CONTROL) < 0, KeyState(VK_SHIFT) < 0 };
}

InputRouter::Route InputRouter::RouteKey(const Event& e, Task& self) const
{
    Route r;
    // This only asks, so routing the same press again is harmless. With no active window the press
    // goes on as an ordinary key.
    if (e.down && m_switchKeys.AsksForTaskList(PressOf(e))) {
        if (Window* active = m_windows.Find(m_windows.Focus().Active())) {
            r.task = active->task;
            r.to = active->task == &self ? Route::To::Self : Route::To::OtherTask;
            r.msg = MSG { active->handle, WM_SYSCOMMAND, SC_TASKLIST, 0, e.time, e.pt };
            return r;
        }
    }
    Window* w = m_windows.Find(m_windows.Focus().Focus());
    bool system = e.alt || e.vk == VK_F10;
    if (!w) {
        // Without a focus the active window hears the keys as system keys.
        w = m_windows.Find(m_windows.Focus().Active());
        system = true;
    }
    if (!w)
        return r;
    r.task = w->task;
    r.to = w->task == &self ? Route::To::Self : Route::To::OtherTask;
    r.msg.hwnd = w->handle;
    r.msg.message = system ? (e.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (e.down ? WM_KEYDOWN : WM_KEYUP);
    r.msg.wParam = static_cast<WPARAM>(e.vk);
    // The Alt flag comes from e.alt, not from `system`: F10 alone gives WM_SYSKEYDOWN with that
    // bit clear.
    r.msg.lParam = KeyData(e);
    r.msg.time = e.time;
    r.msg.pt = e.pt;
    return r;
}

// Returns whether the event still goes to the program. A press on a visible top-level window that
// is not active asks the window first; everything else passes.
bool InputRouter::Activate(const Route& route, const Event& e)
{
    HWND hwnd = route.msg.hwnd;
    HWND top = m_windows.TopLevelOf(hwnd);
    Window* topWindow = m_windows.Find(top);
    if (!topWindow || !topWindow->Visible() || top == m_windows.Focus().Active() || e.kind != Kind::Button || !e.down)
        return true;
    LRESULT answer = m_windows.Send(hwnd, WM_MOUSEACTIVATE, top.value,
        MAKELPARAM(static_cast<WORD>(route.hit), route.msg.message));
    // The answer decides two things apart: MA_NOACTIVATE delivers without activating,
    // MA_ACTIVATEANDEAT activates and swallows the press. Other answers do both. The send may have
    // destroyed the top window, so it is looked up again.
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT && m_windows.Find(top))
        m_windows.Focus().SetActive(top, WA_CLICKACTIVE);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// Must run once for each event Take removes, delivered or not, or m_sync would keep a key down
// whose release was dropped.
void InputRouter::NoteTaken(const Event& e, const Route& route)
{
    if (e.kind != Kind::Move) {
        BYTE& state = m_sync[static_cast<size_t>(e.vk)];
        BYTE toggled = static_cast<BYTE>((state & kToggled) ^ (e.down && !e.repeat ? kToggled : 0));
        state = static_cast<BYTE>((e.down ? kDown : 0) | toggled);
    }
    if (e.kind == Kind::Button && e.down && route.to == Route::To::Self) {
        UINT m = route.msg.message;
        bool dbl = m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK || m == WM_NCLBUTTONDBLCLK
            || m == WM_NCRBUTTONDBLCLK || m == WM_NCMBUTTONDBLCLK;
        m_lastClick = Click { route.msg.hwnd, e.vk, e.time, e.pt, dbl };
    }
    if (e.kind == Kind::Key && e.down && route.to == Route::To::Self)
        m_lastPress = Press { route.msg, e.typed };
    // Told when the release is taken, so it follows the switch presses queued ahead of it.
    if (e.kind == Kind::Key && e.vk == VK_MENU && !e.down)
        m_switchKeys.AltReleased();
}

std::optional<std::string> InputRouter::TypedBy(const MSG& msg) const
{
    const MSG& last = m_lastPress.msg;
    // A message a program made up or altered does not match, and its characters then come from the
    // key alone.
    if (msg.message != last.message || msg.wParam != last.wParam || msg.lParam != last.lParam || msg.time != last.time
        || msg.hwnd != last.hwnd)
        return std::nullopt;
    return m_lastPress.typed;
}

bool InputRouter::Take(Task& self, HWND filter, UINT filterMin, UINT filterMax, MSG* msg, bool remove)
{
    HookTable& hooks = m_windows.Hooks();
    while (!m_events.empty()) {
        // A copy, since it is used after pop_front has destroyed the queue's own.
        Event e = m_events.front();
        Route r = e.kind == Kind::Key ? RouteKey(e, self) : RouteMouse(e, self);
        if (r.to == Route::To::OtherTask) {
            if (r.task)
                m_windows.GetDesktop().Wake(*r.task);
            return false;
        }
        if (r.to == Route::To::Nobody) {
            // Removed even on a peek, since it would hold up everything behind it. The hooks'
            // answer is ignored: there is nobody to keep the key from.
            m_events.pop_front();
            if (e.kind == Kind::Key && hooks.Any(WH_KEYBOARD))
                hooks.Call(WH_KEYBOARD, HC_ACTION, static_cast<WPARAM>(e.vk), KeyData(e));
            NoteTaken(e, r);
            continue;
        }
        // The head stays and nothing behind it is searched: a waiting mouse move hides a later key
        // from a filter for keys.
        if ((filter && r.msg.hwnd != filter) || !InMessageFilter(r.msg.message, filterMin, filterMax))
            return false;
        // Switch acts within the test, so the press is used up even when the task only peeks.
        if (e.kind == Kind::Key && e.down && m_switchKeys.Switch(PressOf(e))) {
            m_events.pop_front();
            NoteTaken(e, r);
            continue;
        }
        if (e.kind == Kind::Key && hooks.Any(WH_KEYBOARD)
            && hooks.Call(WH_KEYBOARD, remove ? HC_ACTION : HC_NOREMOVE, r.msg.wParam, r.msg.lParam)) {
            m_events.pop_front();
            NoteTaken(e, r);
            continue;
        }
        if (remove) {
            // Out of the queue and into the key state before Activate, whose messages run program
            // code that may read the state or ask for input itself.
            m_events.pop_front();
            NoteTaken(e, r);
            if (!Activate(r, e))
                continue;
            if (e.kind != Kind::Key && !m_windows.Focus().Capture() && m_windows.Find(r.msg.hwnd))
                m_windows.Send(r.msg.hwnd, WM_SETCURSOR, r.msg.hwnd.value,
                    MAKELPARAM(static_cast<WORD>(r.hit), r.msg.message));
            // The handlers of the messages above may have destroyed the window; its message is
            // then dropped.
            if (!m_windows.Find(r.msg.hwnd))
                continue;
        }
        *msg = r.msg;
        return true;
    }
    return false;
}

SHORT InputRouter::KeyState(int virtualKey) const
{
    if (virtualKey < 0 || virtualKey > 0xFF)
        return 0;
    BYTE state = m_sync[static_cast<size_t>(virtualKey)];
    // The down bit becomes the sign bit, which is why callers test for < 0: 0x81 gives 0x8001, or
    // -32767.
    return static_cast<SHORT>(((state & kDown) ? 0x8000 : 0) | (state & kToggled));
}

SHORT InputRouter::AsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 0xFF)
        return 0;
    // A scripted answer leaves m_pressedSinceAsk alone, so a real press is still reported once the
    // script runs out.
    if (auto it = m_scripted.find(virtualKey); it != m_scripted.end() && !it->second.empty()) {
        SHORT answer = it->second.front();
        it->second.pop_front();
        return answer;
    }
    auto index = static_cast<size_t>(virtualKey);
    // The low bit is not the toggle here but a press since the last ask: a key tapped between two
    // calls gives 1, then 0.
    int answer = ((m_async[index] & kDown) ? 0x8000 : 0) | (m_pressedSinceAsk[index] ? 1 : 0);
    m_pressedSinceAsk[index] = false;
    return static_cast<SHORT>(answer);
}

void InputRouter::ScriptAsyncKeyState(int virtualKey, std::vector<SHORT> answers)
{
    // Replaces answers still unused; an empty list returns the key to its live state.
    m_scripted[virtualKey] = std::deque<SHORT>(answers.begin(), answers.end());
}

void InputRouter::GetKeyboardState(BYTE* states) const
{
    // The buffer must hold all 256 bytes.
    if (states)
        std::copy(m_sync.begin(), m_sync.end(), states);
}

void InputRouter::SetKeyboardState(const BYTE* states)
{
    // Changes only the taken state; AsyncKeyState goes on showing the real keys.
    if (states)
        std::copy(states, states + m_sync.size(), m_sync.begin());
}

void InputRouter::SetCursorPos(POINT screen)
{
    // Comes first, because the host is placed at m_cursor, which is clamped to the clip.
    MoveTo(screen);
    if (display::HostPointer* host = display::CurrentHostPointer())
        PlaceHostPointer(*host);
}

void InputRouter::PlaceHostPointer(display::HostPointer& host)
{
    // The flag and the new serial are both set before Place runs, so an answer from within the
    // call already matches.
    m_hostBehind = true;
    host.Place(m_cursor, ++m_placeSerial);
}

int InputRouter::ShowCursor(bool show)
{
    const bool wasShown = m_showCount >= 0;
    // Calls count: hidden twice, the cursor needs two shows to return (-1, -2, -1, 0). The host
    // hears only when the sign changes.
    m_showCount += show ? 1 : -1;
    display::HostPointer* host = display::CurrentHostPointer();
    if (host && wasShown != (m_showCount >= 0))
        host->Show(m_showCount >= 0);
    return m_showCount;
}

void InputRouter::ClipCursor(const RECT* rect)
{
    m_clipped = rect != nullptr;
    if (rect)
        m_clip = gdi::Intersection(gdi::Normalized(*rect), m_windows.ScreenBounds());
    const POINT before = m_cursor;
    // Moving the cursor to its own place pulls it inside the new clip; the host pointer is placed
    // below only if that moved it.
    MoveTo(m_cursor);
    if (display::HostPointer* host = display::CurrentHostPointer()) {
        ConfineHostPointer(*host);
        if (m_cursor.x != before.x || m_cursor.y != before.y)
            PlaceHostPointer(*host);
    }
}

void InputRouter::ConfineHostPointer(display::HostPointer& host) const
{
    // A clip to the whole screen, as a program restores it, leaves the host pointer free to leave.
    const RECT screen = m_windows.ScreenBounds();
    const bool confined = m_clipped && !EqualRect(&m_clip, &screen);
    host.Confine(confined ? &m_clip : nullptr);
}

RECT InputRouter::ClipRect() const
{
    return m_clipped ? m_clip : m_windows.ScreenBounds();
}

HCURSOR InputRouter::SetCursor(HCURSOR cursor)
{
    HCURSOR old = m_shape;
    m_shape = cursor;
    return old;
}

} // namespace platform
