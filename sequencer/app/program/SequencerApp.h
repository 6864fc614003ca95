#pragma once
// The program's run: the instance check of a new start, the application object that makes the
// long-lived objects and the main window, and the message loop with its two accelerator tables.

#include "platform/Types.h"

struct MSG;
// The modeless dialog the message loop serves with IsDialogMessage (the splash), or 0.
void SetModelessDialog(HWND dialog);

// FALSE when this start must end at once: a slave start that cannot be served, a second start
// that handed its command line over or was refused, or a queue that cannot be enlarged.
BOOL CheckPreviousInstance(HINSTANCE instance, HINSTANCE previous, LPCSTR commandLine, int showCommand);

class SequencerApp {
public:
    SequencerApp(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
    ~SequencerApp();
    SequencerApp(const SequencerApp&) = delete;
    SequencerApp& operator=(const SequencerApp&) = delete;

    // False when start-up failed; its box has been shown then.
    [[nodiscard]] bool Started() const { return m_started; }
    // 0 when start-up could not load its own failure text.
    [[nodiscard]] HINSTANCE Instance() const { return m_instance; }
    // Until WM_QUIT.
    int Run();

private:
    BOOL Init();
    // 0 on success; bit 0: a failure the caller reports, bit 1: one already reported.
    int InitInstance();
    void PumpMessage(MSG& msg);
    void FailureBox();

    HINSTANCE m_instance;
    HINSTANCE m_previous;
    LPSTR m_commandLine;
    int m_showCommand;
    HACCEL m_accelerators;
    HACCEL m_secondAccelerators;
    bool m_useSecondTable = false;
    bool m_started = false;
    char m_failureText[256] = {};
};
