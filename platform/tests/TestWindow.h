#pragma once
// A window of the test's own task whose procedure a test sets per case.

#include "platform/Messages.h"

#include <functional>
#include <optional>

namespace platform::testing {

class TestWindow {
public:
    // Returns nothing to leave the message to DefWindowProc.
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    explicit TestWindow(Handler handler = {});
    ~TestWindow();
    HWND Handle() const { return m_hwnd; }
    void SetHandler(Handler handler) { m_handler = std::move(handler); }

private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    Handler m_handler;
    HWND m_hwnd;
};

} // namespace platform::testing
