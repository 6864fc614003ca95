#pragma once
// The handlers of a rack program's frame window that the front panel's and the mixer's
// application objects share: start-up steps, the accelerator step of the message loop, closing,
// ending the session and help. Each program supplies its classes, frame, units and close question.

#include "platform/Messages.h"

class RackUnit;

class RackFrameApp {
public:
    // `programName` captions the program's message boxes ("Brisanta", "Tromvel"); `helpFile` is
    // the help file its contents command opens.
    RackFrameApp(LPCSTR programName, LPCSTR helpFile);
    virtual ~RackFrameApp() = default;
    RackFrameApp(const RackFrameApp&) = delete;
    RackFrameApp& operator=(const RackFrameApp&) = delete;

    virtual BOOL RegisterClasses() = 0;
    virtual BOOL CreateFrame(LPCSTR commandLine, int showCommand) = 0;
    // Nonzero when the program may close.
    virtual BOOL QueryClose() = 0;
    virtual RackUnit* Unit(int number) = 0;
    virtual void AfterCreateFrame() { }

    BOOL InitApplication();
    BOOL InitInstance(LPCSTR commandLine, int showCommand);
    // Once the frame is gone every message counts as translated, so what is still queued is dropped.
    BOOL TranslateAccel(MSG* msg);
    void ReportOpenFailure(int unitNumber);
    LRESULT OnCompacting(WPARAM wParam);
    void OnEndSession(WPARAM wParam);
    LRESULT OnClose();
    void OnDestroy();
    void OnNcDestroy() { }
    void ShowHelpContents();

    HWND Frame() const { return m_frame; }
    void SetFrame(HWND frame) { m_frame = frame; }
    void SetAccelerators(HACCEL accelerators) { m_accelerators = accelerators; }

private:
    LPCSTR m_programName;
    LPCSTR m_helpFile;
    HWND m_frame;
    HACCEL m_accelerators;
};
