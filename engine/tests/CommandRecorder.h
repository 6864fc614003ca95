#pragma once
// A main window for the engine's client that records every WM_COMMAND reaching it, sent or posted.

#include "platform/Messages.h"

#include <vector>

class CommandRecorder {
public:
    struct Command {
        WPARAM id;
        LPARAM lParam;
        bool sent; // else posted, reaching the window through DeliverPosted
    };

    CommandRecorder();
    ~CommandRecorder();
    CommandRecorder(const CommandRecorder&) = delete;
    CommandRecorder& operator=(const CommandRecorder&) = delete;

    [[nodiscard]] HWND Handle() const { return m_window; }
    // Dispatches the messages posted to the test's task so far.
    void DeliverPosted();
    [[nodiscard]] const std::vector<Command>& Commands() const { return m_commands; }

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window;
    std::vector<Command> m_commands;
    bool m_dispatching = false;
};
