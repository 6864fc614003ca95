/*
 * Puts a real window behind the menu bar and turns the menu traffic it receives into a list a test
 * can compare. The handler is installed before the window is created; it stores each noted message
 * and then leaves it to default handling, without which WM_SYSCOMMAND would open no menu. A test
 * feeds input, pumps, and compares the result of Take with notes that Select and Closed build in
 * the same packed form.
 */
#pragma once
// A frame window with the TESTMENU module's menu bar for the menu and accelerator tests: it notes
// the menu messages it gets with their parameters, and runs the test's idle action when an open
// menu waits for input.

#include "WindowTestLog.h"
#include "platform/Menus.h"
#include "platform/Tasks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace platform::testing {

struct MenuNote {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    friend bool operator==(const MenuNote&, const MenuNote&) = default;
    friend std::ostream& operator<<(std::ostream& os, const MenuNote& n)
    {
        char text[64];
        std::snprintf(text, sizeof text, "{0x%04X, %u, 0x%08llX}", n.message, static_cast<unsigned>(n.wParam),
            static_cast<unsigned long long>(n.lParam));
        return os << text;
    }
};

class MenuTestFrame {
public:
    MenuTestFrame()
    {
        m_lib = LoadLibrary("TESTMENU");
        EXPECT_GE(m_lib.value, 32);
        m_bar = LoadMenu(m_lib, "MAINMENU");
        EXPECT_TRUE(m_bar);
        m_log.SetHandler([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            switch (msg) {
            case WM_INITMENU:
            case WM_INITMENUPOPUP:
            case WM_MENUSELECT:
            case WM_COMMAND:
            case WM_SYSCOMMAND:
            case WM_MENUCHAR:
                m_notes.push_back(MenuNote { msg, wParam, lParam });
                return std::nullopt;
            case WM_ENTERIDLE:
                if (m_onIdle)
                    m_onIdle();
                return 0;
            default:
                return std::nullopt;
            }
        });
        m_frame = m_log.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 40, 30, 440, 330 });
        SetMenu(m_frame, m_bar);
        WindowTestLog::Pump();
        // Creating and showing the frame can send noted messages too; they are dropped here so
        // that a test's first note comes from its own input.
        m_notes.clear();
    }
    ~MenuTestFrame() { FreeLibrary(m_lib); }

    HWND Frame() const { return m_frame; }
    HMENU Bar() const { return m_bar; }
    HINSTANCE Lib() const { return m_lib; }
    HMENU Popup(int position) const { return GetSubMenu(m_bar, position); }
    // Takes the notes so far.
    std::vector<MenuNote> Take() { return std::exchange(m_notes, {}); }
    void OnIdle(std::function<void()> action) { m_onIdle = std::move(action); }

private:
    WindowTestLog m_log;
    HINSTANCE m_lib;
    HMENU m_bar;
    HWND m_frame;
    std::vector<MenuNote> m_notes;
    std::function<void()> m_onIdle;
};

// WM_MENUSELECT carries the flags in the low word of lParam and the menu that holds the item in
// the high word. The item is a command id, or the pop-up's own handle when the flags have
// MF_POPUP.
inline MenuNote Select(WPARAM item, UINT flags, HMENU menu)
{
    return MenuNote { WM_MENUSELECT, item, MAKELPARAM(static_cast<WORD>(flags), menu.value) };
}

// Flags of 0xFFFF with no menu are the notice that the menu has closed.
inline MenuNote Closed() { return MenuNote { WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0) }; }

} // namespace platform::testing
