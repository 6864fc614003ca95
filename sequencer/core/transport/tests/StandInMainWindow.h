#pragma once
// The sequencer's main window as the transport's tests need it until the real one exists: it routes
// the engine's messages as the main window does (the Stop command to the transport, input errors to
// RestartMidiIn, song notices to the running transport, the 50 ms display timer that refills the
// spare-block pool while recording) and records what it received.

#include "sequencer/core/SongChange.h"

#include "platform/Messages.h"

#include <vector>

class StandInMainWindow {
public:
    struct Command {
        WPARAM id;
        LPARAM lParam;
    };

    StandInMainWindow();
    ~StandInMainWindow();
    StandInMainWindow(const StandInMainWindow&) = delete;
    StandInMainWindow& operator=(const StandInMainWindow&) = delete;

    [[nodiscard]] HWND Handle() const { return m_window; }
    // Handles the messages posted to the test's task so far, and its due timers.
    void Pump();

    std::vector<Command> commands; // WM_COMMAND, sent or posted
    std::vector<WPARAM> transportNotices; // UM_TRANSPORT codes
    std::vector<SongChange> songChanges;
    std::vector<WPARAM> inputErrors; // the input index of every MM_MIM_ERROR and MM_MIM_LONGERROR
    int refills = 0; // display timer ticks that topped up the pool

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnTransport(WPARAM code);

    HWND m_window;
};
