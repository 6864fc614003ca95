/*
 * Gives a test a desktop of its own: a temporary folder as drive C, a display of the chosen size,
 * scripted message box answers, and captures for sound and MIDI. The constructor readies drive and
 * display before it starts the desktop and attaches the test's thread; the destructor shuts the
 * desktop down before its devices and folder go. Mouse, key and close input passes through
 * AtInterruptTime, which delivers it at once or schedules it for a later time on the desktop's
 * clock.
 */
#include "platform/testing/TestDesktop.h"

#include "gdi/DisplayDC.h"
#include "kernel/Desktop.h"
#include "kernel/HandleValues.h"
#include "kernel/ScreenSaverFiles.h"
#include "user/SessionEnd.h"
#include "user/WindowManager.h"
#include "platform/AllocationFaults.h"
#include "platform/Drives.h"
#include "platform/MessageBox.h"

#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

namespace platform::testing {

namespace {

// The process id keeps test programs running side by side apart, and the serial number keeps
// desktops within one program apart. Anything left by an earlier process with the same id is
// removed first.
std::filesystem::path NewTempRoot()
{
    static std::atomic<unsigned> serial { 0 };
    auto root = std::filesystem::temp_directory_path()
        / ("qor-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "WINDOWS");
    std::filesystem::create_directories(root / "TEMP");
    return root;
}

// The point is in screen coordinates, as the mouse functions take them.
POINT MiddleOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
}

} // namespace

TestDesktop::TestDesktop(TestDesktopOptions options)
    : m_root(NewTempRoot())
{
    SetDriveRoot('C', m_root);
    if (!SetCurrentDosDirectory("C:\\"))
        ADD_FAILURE() << "cannot enter the test drive";
    ResetAllocationFaults();
    gdi::DisplayOptions display;
    display.width = options.screenWidth;
    display.height = options.screenHeight;
    display.bitsPixel = options.screenBitsPixel;
    gdi::ResetDisplay(display);
    DesktopOptions desktopOptions;
    desktopOptions.virtualTime = !options.realTime;
    desktopOptions.startMs = options.startMs;
    desktopOptions.extraModuleDirs.push_back(QOR_TEST_MODULE_DIR);
    desktopOptions.installScreenSavers = false;
    desktopOptions.keepCallLogs = options.keepCallLogs;
    m_desktop = std::make_unique<Desktop>(desktopOptions);
    // Each box is recorded, then takes the next queued answer. With the queue empty it gets the
    // default for its style, so a box nobody planned for still returns.
    SetMessageBoxResponder([this](const MessageBoxCall& call) {
        m_boxes.push_back(call);
        if (m_answers.empty())
            return DefaultMessageBoxAnswer(call.style);
        int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
    m_desktop->AttachCurrentThread("TEST");
    m_sound = std::make_unique<SoundCapture>();
    m_midi = std::make_unique<MidiCapture>();
}

TestDesktop::~TestDesktop()
{
    m_desktop->Shutdown();
    m_desktop->DetachCurrentThread();
    // The desktop's services end on the test devices, which go after them.
    m_desktop.reset();
    m_midi.reset();
    m_sound.reset();
    // The responder holds a pointer to this object and must not outlive it.
    SetMessageBoxResponder(nullptr);
    ResetAllocationFaults();
    // With an error code the removal does not throw on failure, which in a destructor would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void TestDesktop::InstallScreenSavers()
{
    InstallScreenSaverFiles(m_desktop->Modules().Directory());
}

void TestDesktop::RunUntilIdle() { m_desktop->RunUntilIdle(); }

// Counts from the present, where AdvanceTo takes a time since the start: at 300, Advance(50) goes
// to 350.
void TestDesktop::Advance(uint64_t ms) { m_desktop->AdvanceTo(ElapsedMs() + ms); }

void TestDesktop::AdvanceTo(uint64_t msSinceStart) { m_desktop->AdvanceTo(msSinceStart); }

bool TestDesktop::RunUntil(const std::function<bool()>& condition, uint64_t limitMs)
{
    return m_desktop->RunUntil(condition, limitMs);
}

uint64_t TestDesktop::ElapsedMs() const { return m_desktop->Clock().NowMs(); }

uint64_t TestDesktop::InterruptBusyUs() const { return m_desktop->InterruptBusyUs(); }

size_t TestDesktop::HandlesInUse() const { return HandleValuesInUse(); }

size_t TestDesktop::TaskRecords() const { return m_desktop->TaskRecords(); }

HINSTANCE TestDesktop::AddMemoryModule(const char* name, std::vector<uint8_t> resources)
{
    return m_desktop->Modules().AddMemoryModule(name, std::move(resources));
}

// A time already reached runs the input inside this call, so its effects are there on return. A
// later one happens only once the desktop's time gets that far, so the test must run or advance
// it.
void TestDesktop::AtInterruptTime(uint64_t atMs, std::function<void()> input)
{
    if (atMs <= ElapsedMs())
        input();
    else
        m_desktop->ScheduleInterrupt(atMs, std::move(input));
}

void TestDesktop::MouseMove(uint64_t atMs, POINT screen)
{
    AtInterruptTime(atMs, [this, screen] { m_desktop->Windows().Input().MouseMoved(screen); });
}

void TestDesktop::MouseButton(uint64_t atMs, UINT button, bool down, POINT screen)
{
    // The arguments are captured by value, since the closure may run long after this call has
    // returned.
    AtInterruptTime(atMs, [=, this] { m_desktop->Windows().Input().MouseButton(button, down, screen); });
}

// The press is delivered before this returns, while the release is due 20 ms later and needs the
// desktop to run. The middle is taken once, so both use the same point even if the press moves the
// window.
void TestDesktop::ClickMiddleOf(HWND window)
{
    const POINT middle = MiddleOf(window);
    const uint64_t at = ElapsedMs();
    MouseButton(at, VK_LBUTTON, true, middle);
    MouseButton(at + 20, VK_LBUTTON, false, middle);
}

// Everything is scheduled ahead: arrival at 10 ms, the press at 20, six moves from 30 to 80 and
// the release at 100, so nothing happens until the desktop runs.
void TestDesktop::DragMiddleOf(HWND window, int dx, int dy)
{
    const POINT at = MiddleOf(window);
    const uint64_t t = ElapsedMs();
    MouseMove(t + 10, at);
    MouseButton(t + 20, VK_LBUTTON, true, at);
    // Multiplying before dividing spreads the rounding and ends exactly on target: a dx of 10
    // gives offsets 1, 3, 5, 6, 8 and 10.
    for (int step = 1; step <= 6; ++step)
        MouseMove(t + 20 + 10 * static_cast<uint64_t>(step), POINT { at.x + dx * step / 6, at.y + dy * step / 6 });
    MouseButton(t + 100, VK_LBUTTON, false, POINT { at.x + dx, at.y + dy });
}

void TestDesktop::Key(uint64_t atMs, UINT virtualKey, bool down, std::optional<std::string> typed)
{
    AtInterruptTime(atMs, [=, this] { m_desktop->Windows().Input().Key(virtualKey, down, false, typed); });
}

void TestDesktop::ScriptAsyncKeyState(int virtualKey, std::vector<SHORT> answers)
{
    m_desktop->Windows().Input().ScriptAsyncKeyState(virtualKey, std::move(answers));
}

void TestDesktop::CloseDisplay(uint64_t atMs)
{
    AtInterruptTime(atMs, [this] { m_desktop->Windows().Input().CloseRequested(); });
}

// The namespace is spelled out because the bare name would find this member function and not the
// free one.
bool TestDesktop::ServeSessionEnd() { return platform::ServeSessionEnd(*m_desktop); }

} // namespace platform::testing
