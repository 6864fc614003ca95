#pragma once
// What the dialog and control tests share: a dialog procedure that writes what it hears into a
// log, a loop that handles the test task's waiting messages through IsDialogMessage, the TESTDLG
// module's templates, screen points of controls, and where screenshots go.

#include "modules/TestDialogIds.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/Screenshots.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// "command 106 0": WM_COMMAND from control 106 with notification 0, its lParam naming that control.
inline std::string Command(int id, WORD code) { return "command " + std::to_string(id) + " " + std::to_string(code); }

class DialogRecorder {
public:
    // Returns nothing to leave the message to the dialog's default handling.
    using Handler = std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)>;

    DialogRecorder() { Current() = this; }
    ~DialogRecorder() { Current() = nullptr; }
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    std::vector<std::string>& Log() { return m_log; }
    std::vector<std::string> Take() { return std::exchange(m_log, {}); }

    static BOOL Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        DialogRecorder* self = Current();
        if (!self)
            return FALSE;
        self->Note(dialog, msg, wParam, lParam);
        if (self->m_handler)
            if (std::optional<BOOL> answer = self->m_handler(dialog, msg, wParam, lParam))
                return *answer;
        return msg == WM_INITDIALOG;
    }

private:
    static DialogRecorder*& Current()
    {
        static DialogRecorder* current = nullptr;
        return current;
    }

    void Note(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto low = LOWORD(static_cast<uint64_t>(lParam));
        auto high = HIWORD(static_cast<uint64_t>(lParam));
        switch (msg) {
        case WM_INITDIALOG:
            m_log.push_back("init focus " + std::to_string(wParam ? GetDlgCtrlID(HWND(wParam)) : 0) + " param "
                + std::to_string(lParam));
            return;
        case WM_COMMAND: {
            std::string entry = Command(wParam, high);
            if (HWND(low) != GetDlgItem(dialog, wParam))
                entry += " from another window";
            m_log.push_back(entry);
            return;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            m_log.push_back(std::string(msg == WM_HSCROLL ? "hscroll " : "vscroll ") + std::to_string(wParam) + " at "
                + std::to_string(low) + " from " + std::to_string(GetDlgCtrlID(HWND(high))));
            return;
        case WM_SETFONT:
            m_log.push_back("setfont");
            return;
        default:
            return;
        }
    }

    Handler m_handler;
    std::vector<std::string> m_log;
};

// Handles every message waiting for the test's task, as a modeless dialog's loop does.
inline void PumpDialog(HWND dialog)
{
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD)) {
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

// A message as a loop would take it, for IsDialogMessage.
inline MSG MessageFor(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam = 0)
{
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

inline HINSTANCE TestDialogs()
{
    HINSTANCE module = LoadLibrary("TESTDLG");
    return module.value >= 32 ? module : HINSTANCE();
}

inline POINT CenterOf(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

// The first child of `parent` of the window class, or none.
inline HWND ChildOfClass(HWND parent, const std::string& className)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = "";
        GetClassName(child, name, sizeof name);
        if (name == className)
            return child;
    }
    return HWND();
}

// A test of controls made in a shown dialog (TESTDLG's empty one) whose procedure records them.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module) << "TESTDLG must load";
        m_parent = CreateDialog(m_module, "EMPTY", HWND(), &DialogRecorder::Proc);
        ASSERT_TRUE(m_parent);
        ShowWindow(m_parent, SW_SHOWNORMAL);
        m_recorder.Take();
    }

    TestDesktop m_desktop;
    HINSTANCE m_module = TestDialogs();
    DialogRecorder m_recorder;
    HWND m_parent;
};

} // namespace platform::testing
