// The desktop left alone starts the saver SYSTEM.INI names, and only a saver: a name that leads to
// another program starts nothing.

#include "TestWindow.h"

#include "platform/Input.h"
#include "platform/Profile.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

namespace {

using platform::testing::TestDesktop;
using platform::testing::TestWindow;

constexpr UINT kIdleSeconds = 60;

struct SaverCase {
    const char* name;
    const char* configured;
    bool starts;
};

class ScreenSaverStarterTest : public ::testing::TestWithParam<SaverCase> {
protected:
    ScreenSaverStarterTest()
    {
        SetActiveWindow(m_work.Handle());
        WriteProfileString("windows", "ScreenSaveActive", "1");
        WriteProfileString("windows", "ScreenSaveTimeOut", std::to_string(kIdleSeconds).c_str());
    }

    // The user leaves the desktop alone past the idle time; the active window hears of it.
    void LeaveAlone()
    {
        m_desktop.MouseMove(10, POINT { 100, 100 });
        m_desktop.AdvanceTo(10 + kIdleSeconds * 1000);
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD))
            DispatchMessage(&msg);
    }

    TestDesktop m_desktop;
    TestWindow m_work;
};

TEST_P(ScreenSaverStarterTest, OnlyASaverModuleStartsAsTheSaver)
{
    WritePrivateProfileString("boot", "SCRNSAVE.EXE", GetParam().configured, "SYSTEM.INI");
    LeaveAlone();
    HWND sky = FindWindow("NightSkyClass", nullptr);
    EXPECT_EQ(sky != HWND(), GetParam().starts) << GetParam().configured;
    // Hello, started plainly, would greet the user with a box.
    EXPECT_TRUE(m_desktop.MessageBoxes().empty()) << GetParam().configured;
    if (sky)
        DestroyWindow(sky);
}

INSTANTIATE_TEST_SUITE_P(Savers, ScreenSaverStarterTest,
    ::testing::Values(SaverCase { "SaverByPath", "C:\\WINDOWS\\NIGHTSKY.SCR", true },
        SaverCase { "SaverInLowerCase", "nightsky.scr", true }, SaverCase { "ProgramAsSaver", "HELLO.SCR", false },
        SaverCase { "ProgramAsSaverByPath", "C:\\WINDOWS\\HELLO.SCR", false },
        SaverCase { "ProgramByItsName", "HELLO", false }, SaverCase { "Missing", "NOSUCH.SCR", false }),
    [](const ::testing::TestParamInfo<SaverCase>& info) { return std::string(info.param.name); });

} // namespace
