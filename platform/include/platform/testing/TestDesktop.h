#pragma once
// A fresh headless desktop for one test: virtual time, a temporary settings folder (drive C: with
// its WINDOWS folder), scripted message-box answers, allocation faults cleared, and the calling
// thread joined as a task that holds the CPU.

#include "platform/Tasks.h"
#include "platform/testing/MessageBoxResponder.h"
#include "platform/testing/MidiCapture.h"
#include "platform/testing/SoundCapture.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Desktop;
}

namespace platform::testing {

struct TestDesktopOptions {
    uint32_t startMs = 0; // the 32-bit clock's value at the start, to test its wrap
    int screenWidth = 800; // a fresh headless screen of this size
    int screenHeight = 600;
    int screenBitsPixel = 32; // below 4 the programs see a monochrome display
    bool realTime = false; // the clock follows the monotonic clock: for benchmarks, never for tests
    bool keepCallLogs = true; // false: like a desktop outside the tests, no record of device calls
};

class TestDesktop {
public:
    explicit TestDesktop(TestDesktopOptions options = {});
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    // Lets every other task run until all of them wait.
    void RunUntilIdle();
    // Moves virtual time on, firing everything due in time order with the clock at its due time.
    void Advance(uint64_t ms);
    void AdvanceTo(uint64_t msSinceStart);
    // Runs the desktop as a discrete-event simulation until `condition` holds or `limitMs` (since the
    // start) passes; jumps time to the next due event whenever every task waits.
    bool RunUntil(const std::function<bool()>& condition, uint64_t limitMs);
    uint64_t ElapsedMs() const;
    // On real time: the microseconds spent at interrupt time so far.
    [[nodiscard]] uint64_t InterruptBusyUs() const;

    // Message boxes: each is recorded; queued answers are used in order, then the default button.
    void QueueMessageBoxAnswer(int answer) { m_answers.push_back(answer); }
    const std::vector<MessageBoxCall>& MessageBoxes() const { return m_boxes; }

    std::filesystem::path DriveC() const { return m_root; }
    // Puts the screen savers' program files of the module folder in the Windows folder, as a desktop
    // started outside the tests does.
    void InstallScreenSavers();
    std::filesystem::path WindowsDir() const { return m_root / "WINDOWS"; }

    // The capture MIDI devices and the silent sound hardware every test desktop has.
    MidiCapture& Midi() { return *m_midi; }
    SoundCapture& Sound() { return *m_sound; }

    // What the desktop keeps: the handle values in use (windows, GDI objects, modules' icons and
    // tables, tasks, ...) and its task records. A program that has started and ended leaves both
    // as they were.
    [[nodiscard]] size_t HandlesInUse() const;
    [[nodiscard]] size_t TaskRecords() const;

    // A module that exists only in memory with the given compiled resources.
    HINSTANCE AddMemoryModule(const char* name, std::vector<uint8_t> resources);

    // User input as the display gives it, at interrupt time when virtual time reaches `atMs` since
    // the start (at once when that has passed). Screen coordinates; VK_LBUTTON, VK_RBUTTON and
    // VK_MBUTTON are the mouse buttons.
    void MouseMove(uint64_t atMs, POINT screen);
    void MouseButton(uint64_t atMs, UINT button, bool down, POINT screen);
    // A press of the left button in the middle of the window from now and its release 20 ms later.
    void ClickMiddleOf(HWND window);
    // A press in the middle of the window 20 ms from now, a move by (dx, dy) in six steps and the
    // release, 100 ms from now.
    void DragMiddleOf(HWND window, int dx, int dy);
    // `typed`: the ANSI characters the display's text input reported for a press; none: the key's own.
    void Key(uint64_t atMs, UINT virtualKey, bool down, std::optional<std::string> typed = std::nullopt);
    // Answers for the next GetAsyncKeyState calls of the key, used before its live state.
    void ScriptAsyncKeyState(int virtualKey, std::vector<SHORT> answers);
    // The user closes the display's window, which asks for the end of the session.
    void CloseDisplay(uint64_t atMs);
    // Ends the session as the desktop's shell does when asked: true when it ended, false when a
    // program refused or nothing asked for it.
    bool ServeSessionEnd();

private:
    void AtInterruptTime(uint64_t atMs, std::function<void()> input);

    std::filesystem::path m_root;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<SoundCapture> m_sound; // before the MIDI capture, which installs over it
    std::unique_ptr<MidiCapture> m_midi;
    std::deque<int> m_answers;
    std::vector<MessageBoxCall> m_boxes;
};

} // namespace platform::testing
