#include "display/DisplaySession.h"

#include "display/SdlWindow.h"
#include "gdi/DisplayDC.h"
#include "kernel/Desktop.h"
#include "platform/Display.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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
    while (!shared->stop) {
        for (const DisplayEvent& e : window->WaitEvents(kFrameMs))
            m_desktop.ScheduleInterrupt(m_desktop.Clock().NowMs(), [e] { Deliver(e); });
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

} // namespace platform::display
