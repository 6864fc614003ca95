/*
 * Keeps at most one pending event on the desktop's clock, which user activity pushes back by
 * rearming. When it comes due, the active window gets a posted system command, and launching the
 * saver is a separate step that reads its own setting. Firing does not rearm, so the next
 * countdown needs another call to Rearm.
 */
#include "user/ScreenSaverStarter.h"

#include "kernel/Desktop.h"
#include "kernel/ModuleRegistry.h"
#include "kernel/ScreenSaverFiles.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "user/WindowManager.h"

#include <string>

namespace platform {

namespace {

constexpr UINT kDefaultTimeoutSeconds = 120;
constexpr int kMaxSaverPath = 144;

} // namespace

ScreenSaverStarter::ScreenSaverStarter(WindowManager& windows)
    : m_windows(windows)
{
}

void ScreenSaverStarter::Rearm()
{
    Desktop& desktop = m_windows.GetDesktop();
    if (m_event)
        desktop.Clock().Cancel(m_event);
    m_event = 0;
    if (!GetProfileInt("windows", "ScreenSaveActive", 0))
        return;
    UINT seconds = GetProfileInt("windows", "ScreenSaveTimeOut", kDefaultTimeoutSeconds);
    if (seconds == 0)
        return;
    // Widened before the multiplication so that a long timeout can't wrap: 120 seconds become
    // 120000 ms.
    m_event = desktop.ScheduleInterrupt(desktop.Clock().NowMs() + uint64_t(seconds) * 1000, [this] { Fire(); });
}

void ScreenSaverStarter::Fire()
{
    // The event is spent, so Rearm must not cancel its id later.
    m_event = 0;
    if (HWND active = m_windows.Focus().Active())
        PostMessage(active, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
}

void ScreenSaverStarter::RunConfiguredSaver()
{
    char saver[kMaxSaverPath] = "";
    GetPrivateProfileString("boot", "SCRNSAVE.EXE", "", saver, sizeof saver, "SYSTEM.INI");
    // Only a saver runs as one: another program would take the "/s" for a command line of its own.
    if (!*saver || !IsScreenSaverModule(Desktop::Running().Modules().Directory(), ModuleNameOf(saver)))
        return;
    std::string commandLine = std::string(saver) + " /s";
    WinExec(commandLine.c_str(), SW_SHOW);
}

} // namespace platform
