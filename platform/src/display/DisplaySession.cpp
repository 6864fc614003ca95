#include "display/DisplaySession.h"

#include "display/SdlWindow.h"
#include "gdi/DisplayDC.h"
#include "kernel/Desktop.h"
#include "platform/Display.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform::display {

namespace {

constexpr int kFrameMs = 16;

bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

// What the display thread and the interrupt-time frame grabs share.
struct DisplaySession::Shared {
    std::atomic<bool> stop { false };
    std::mutex mutex;
    std::vector<uint32_t> staging; // a copy of the screen, guarded by the mutex
    int width = 0;
    RECT dirty {};
    bool grabPending = false;

    // What the desktop asked of the host pointer and the display thread has not done yet; a lock of
    // its own, so that a task never waits for a frame.
    std::mutex pointerMutex;
    std::optional<POINT> place;
    UINT placeSerial = 0;
    bool pointerShown = true;
    std::optional<RECT> confine;
    bool pointerLookChanged = false;
};

bool DisplaySession::DisplayAvailable()
{
    return !EnvSet("QOR_HEADLESS") && (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"));
}

DisplaySession::DisplaySession(Desktop& desktop)
    : m_desktop(desktop)
    , m_shared(std::make_shared<Shared>())
{
    if (DisplayAvailable())
        m_thread = std::thread([this] { Run(); });
}

DisplaySession::~DisplaySession()
{
    m_shared->stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (CurrentHostPointer() == this)
        SetHostPointer(nullptr);
    if (const char* path = std::getenv("QOR_SCREENSHOT"); path && *path)
        (void)SaveScreenshot(path);
}

void DisplaySession::Run()
{
    const gdi::Framebuffer& screen = gdi::Screen();
    std::string error;
    auto window = SdlWindow::Open(screen.Width(), screen.Height(), "Desktop", error);
    if (!window) {
        std::fprintf(stderr, "display: no window (%s); running without one\n", error.c_str());
        return;
    }
    std::shared_ptr<Shared> shared = m_shared;
    {
        std::lock_guard lock(shared->mutex);
        shared->width = screen.Width();
        shared->staging.assign(static_cast<size_t>(screen.Width()) * screen.Height(), 0);
    }
    // Registered holding the CPU, so the desktop's cursor calls see it or the state they left is
    // handed to it; after the session's end it stays unregistered.
    m_desktop.ScheduleInterrupt(m_desktop.Clock().NowMs(), [this, shared] {
        if (shared->stop)
            return;
        SetHostPointer(this);
        DisplayEvent arrived;
        arrived.kind = DisplayEvent::Kind::PointerArrived;
        Deliver(arrived);
    });
    while (!shared->stop) {
        for (const DisplayEvent& e : window->WaitEvents(kFrameMs))
            m_desktop.ScheduleInterrupt(m_desktop.Clock().NowMs(), [e] { Deliver(e); });
        ApplyPointerRequests(*window);
        std::unique_lock lock(shared->mutex);
        if (!shared->grabPending) {
            shared->grabPending = true;
            // The screen may only be read holding the CPU, so the copy happens at interrupt time.
            m_desktop.ScheduleInterrupt(m_desktop.Clock().NowMs(), [shared] {
                gdi::Framebuffer& live = gdi::Screen();
                std::lock_guard grab(shared->mutex);
                shared->grabPending = false;
                const RECT d = live.TakeDirty();
                if (gdi::IsEmptyRect(d) || live.Width() != shared->width)
                    return;
                for (int y = d.top; y < d.bottom; ++y)
                    std::copy(live.Row(y) + d.left, live.Row(y) + d.right,
                        shared->staging.begin() + static_cast<ptrdiff_t>(y) * shared->width + d.left);
                shared->dirty = gdi::Bounding(shared->dirty, d);
            });
        }
        if (!gdi::IsEmptyRect(shared->dirty)) {
            window->Present(shared->staging.data(), shared->width, shared->dirty);
            shared->dirty = {};
        }
    }
}

void DisplaySession::Place(POINT screen, UINT serial)
{
    std::lock_guard lock(m_shared->pointerMutex);
    m_shared->place = screen;
    m_shared->placeSerial = serial;
}

void DisplaySession::Show(bool shown)
{
    std::lock_guard lock(m_shared->pointerMutex);
    m_shared->pointerShown = shown;
    m_shared->pointerLookChanged = true;
}

void DisplaySession::Confine(const RECT* rect)
{
    std::lock_guard lock(m_shared->pointerMutex);
    m_shared->confine = rect ? std::optional<RECT>(*rect) : std::nullopt;
    m_shared->pointerLookChanged = true;
}

void DisplaySession::ApplyPointerRequests(SdlWindow& window)
{
    Shared& shared = *m_shared;
    std::unique_lock lock(shared.pointerMutex);
    const std::optional<POINT> place = std::exchange(shared.place, std::nullopt);
    const UINT serial = shared.placeSerial;
    const bool lookChanged = std::exchange(shared.pointerLookChanged, false);
    const bool shown = shared.pointerShown;
    const std::optional<RECT> confine = shared.confine;
    lock.unlock();
    if (lookChanged) {
        window.ShowPointer(shown);
        window.ConfinePointer(confine ? &*confine : nullptr);
    }
    if (!place)
        return;
    window.PlacePointer(*place);
    // After the positions already on their way, which the sink drops until it hears this.
    DisplayEvent placed;
    placed.kind = DisplayEvent::Kind::PointerPlaced;
    placed.code = serial;
    m_desktop.ScheduleInterrupt(m_desktop.Clock().NowMs(), [placed] { Deliver(placed); });
}

} // namespace platform::display
