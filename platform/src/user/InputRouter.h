#pragma once
// The desktop's one queue of mouse and keyboard events, the key state and the cursor. Events come
// in at interrupt time (from the display or a test) and wait in order; the task whose window an
// event falls to takes it as a message from GetMessage or PeekMessage. Until that task does, the
// events behind it wait too, as they did on the original system.

#include "display/InputSink.h"
#include "user/ScreenSaverStarter.h"
#include "user/SwitchKeys.h"
#include "platform/Messages.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace display {
    class HostPointer;
}

class Task;
class WindowManager;
struct Window;

class InputRouter : public display::InputSink {
public:
    // Registers itself as the display's input sink while it lives.
    explicit InputRouter(WindowManager& windows);
    ~InputRouter() override;
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // The user's actions, in screen coordinates and virtual keys (VK_LBUTTON, VK_RBUTTON and
    // VK_MBUTTON for the mouse buttons). Called holding the CPU: at interrupt time or by a task.
    void MouseMoved(POINT screen) override;
    void MouseButton(UINT button, bool down, POINT screen) override;
    // Repeats are known from the key state, so `repeat` adds nothing. What a press typed reaches
    // the programs through TranslateMessage, as they expect.
    void Key(UINT virtualKey, bool down, bool repeat, std::optional<std::string> typed) override;
    // The display's window closed: the session ends.
    void CloseRequested() override;
    void PointerPlaced(UINT serial) override;
    void PointerArrived() override;

    // The next input message for the task, if the event at the head of the queue falls to it.
    bool Take(Task& self, HWND filter, UINT filterMin, UINT filterMax, MSG* msg, bool remove);
    [[nodiscard]] bool HasInputFor(const Task& task) const;
    // The characters the display reported for the key press a task took as `msg`; none when it did
    // not say, or when `msg` is not the last key press taken.
    [[nodiscard]] std::optional<std::string> TypedBy(const MSG& msg) const;
    // Starts the idle time before the screen saver; every input starts it again.
    void ArmScreenSaver() { m_saver.Rearm(); }

    [[nodiscard]] SHORT KeyState(int virtualKey) const;
    [[nodiscard]] SHORT AsyncKeyState(int virtualKey);
    // Answers for the next GetAsyncKeyState calls of the key, used before its live state.
    void ScriptAsyncKeyState(int virtualKey, std::vector<SHORT> answers);
    void GetKeyboardState(BYTE* states) const;
    void SetKeyboardState(const BYTE* states);

    // The cursor calls move, hide and confine the host's pointer too, when there is one.
    [[nodiscard]] POINT CursorPos() const { return m_cursor; }
    void SetCursorPos(POINT screen);
    void ClipCursor(const RECT* rect);
    [[nodiscard]] RECT ClipRect() const;
    HCURSOR SetCursor(HCURSOR cursor);
    [[nodiscard]] HCURSOR Cursor() const { return m_shape; }
    int ShowCursor(bool show);

private:
    enum class Kind { Move, Button, Key };
    struct Event {
        Kind kind = Kind::Move;
        POINT pt;
        int vk = 0;
        bool down = false;
        bool repeat = false; // a key already down
        WPARAM buttons = 0;  // MK_ flags after the event
        bool alt = false;
        DWORD time = 0;
        std::optional<std::string> typed;
    };
    // Where an event goes, worked out when a task looks at it.
    struct Route {
        enum class To { Nobody, Self, OtherTask } to = To::Nobody;
        Task* task = nullptr;
        MSG msg;
        LRESULT hit = HTCLIENT;
    };

    // The cursor goes to a point, and a move waits in the queue when it moved.
    void MoveTo(POINT screen);
    // The host pointer goes where the cursor is; what it reports before it got there is dropped.
    void PlaceHostPointer(display::HostPointer& host);
    void ConfineHostPointer(display::HostPointer& host) const;
    void Push(Event e);
    [[nodiscard]] Route RouteMouse(const Event& e, Task& self);
    [[nodiscard]] Route RouteKey(const Event& e, Task& self) const;
    [[nodiscard]] SwitchKeys::Press PressOf(const Event& e) const;
    [[nodiscard]] Task* LikelyTask(const Event& e) const;
    [[nodiscard]] UINT ButtonMessage(const Event& e, const Window& target, bool client) const;
    // Side effects of taking a button press: activation by the mouse, the cursor shape.
    [[nodiscard]] bool Activate(const Route& route, const Event& e);
    void NoteTaken(const Event& e, const Route& route);
    [[nodiscard]] WPARAM ButtonFlags() const;
    [[nodiscard]] static LPARAM KeyData(const Event& e);
    [[nodiscard]] POINT Clamped(POINT p) const;

    WindowManager& m_windows;
    std::deque<Event> m_events;
    std::array<BYTE, 256> m_async {};
    std::array<bool, 256> m_pressedSinceAsk {};
    std::array<BYTE, 256> m_sync {};
    std::map<int, std::deque<SHORT>> m_scripted;
    POINT m_cursor;
    RECT m_clip {};
    bool m_clipped = false;
    HCURSOR m_shape;
    int m_showCount = 0;
    // The last placing of the host pointer, and whether the host has yet to say it is done: until
    // then the positions it reports are from before, and mean nothing.
    UINT m_placeSerial = 0;
    bool m_hostBehind = false;
    ScreenSaverStarter m_saver;
    SwitchKeys m_switchKeys;

    struct Click {
        HWND hwnd;
        int vk = 0;
        DWORD time = 0;
        POINT pt;
        bool wasDouble = false;
    } m_lastClick;

    struct Press {
        MSG msg;
        std::optional<std::string> typed;
    } m_lastPress;
};

} // namespace platform
