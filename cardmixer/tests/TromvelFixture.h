#pragma once
// TROMVEL run as a program on a test desktop over the virtual card posed as a profile, with the
// card named in TROMVEL.INI.

#include "DialogTestSupport.h"
#include "controls/Fadro.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "platform/testing/VirtualCard.h"

#include <gtest/gtest.h>

#include <string>

namespace tromvel::testing {

class TromvelFixture : public ::testing::Test {
protected:
    TromvelFixture()
    {
        platform::testing::MidiOutDeviceSpec synth;
        synth.name = "Synth";
        synth.support = 0;
        m_desktop.Midi().SetDevices({ synth }, std::nullopt, {});
        m_desktop.Sound().SetWaveDevices({});
    }

    static void Pose(const char* profile, const char* cardId)
    {
        platform::testing::UseCardProfile(platform::testing::CardProfileNamed(profile));
        WritePrivateProfileString("Mixer", "The Card", cardId, "TROMVEL.INI");
    }
    static void Store(const char* section, const char* key, const char* value)
    {
        WritePrivateProfileString(section, key, value, "TROMVEL.INI");
    }
    static std::string Stored(const char* section, const char* key)
    {
        char text[64] = "";
        GetPrivateProfileString(section, key, "", text, sizeof text, "TROMVEL.INI");
        return text;
    }

    // Starts the program and lets it settle; its frame, 0 when it did not start.
    HWND Start()
    {
        EXPECT_GE(WinExec("TROMVEL", SW_SHOWNORMAL), 32u);
        m_desktop.RunUntilIdle();
        return FindWindow("QRAK", nullptr);
    }
    static HWND PanelOf(HWND frame) { return platform::testing::ChildOfClass(frame, "QorDlg"); }
    static bool Running() { return bool(FindWindow("QRAK", nullptr)); }
    void Close(HWND frame)
    {
        PostMessage(frame, WM_CLOSE, 0, 0);
        m_desktop.RunUntil([] { return !Running(); }, 5000);
    }
    // The thumb a bitmap slider of the panel moves.
    static HWND ThumbOf(HWND panel, HWND slider)
    {
        for (HWND w = GetWindow(panel, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char name[16] = "";
            GetClassName(w, name, sizeof name);
            if (std::string(name) == kSlbThumbClass && HWND(static_cast<WORD>(SendMessage(w, CM_GETOWNER, 0, 0))) == slider)
                return w;
        }
        return HWND();
    }
    // The position a slider shows: 0 at the top or left.
    static int SliderPosition(HWND panel, int id)
    {
        return static_cast<int16_t>(SendDlgItemMessage(panel, id, CM_GETPOS, 0, 0));
    }
    // Runs the desktop on to a time, then until nothing is left to do.
    void Settle(uint64_t untilMs)
    {
        m_desktop.RunUntil([&] { return m_desktop.ElapsedMs() >= untilMs; }, untilMs + 50);
        m_desktop.RunUntilIdle();
    }
    // Clicks the middle of a control through the display's mouse input.
    void ClickOn(HWND control)
    {
        m_desktop.ClickMiddleOf(control);
        Settle(m_desktop.ElapsedMs() + 50);
    }
    // Presses on a slider's thumb, drags it by (dx, dy) in six steps and lets go.
    void DragThumb(HWND panel, int id, int dx, int dy)
    {
        HWND thumb = ThumbOf(panel, GetDlgItem(panel, id));
        ASSERT_TRUE(thumb) << id;
        const uint64_t t = m_desktop.ElapsedMs();
        m_desktop.DragMiddleOf(thumb, dx, dy);
        Settle(t + 150);
    }
    static void Photograph(const char* name) { EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath(name).c_str())); }

    platform::testing::TestDesktop m_desktop;
};

} // namespace tromvel::testing
