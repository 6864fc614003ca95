/*
 * Gives a frame window its start-up steps, accelerators, failure messages, help and shutdown. The
 * methods work on m_frame and leave the creation of the frame and the decision to close to
 * CreateFrame and QueryClose. OnClose destroys the frame only if QueryClose agrees; OnDestroy then
 * ends help and posts the quit message.
 */
#include "rack/RackFrameApp.h"

#include "platform/Help.h"
#include "platform/Input.h"
#include "platform/Menus.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"
#include "rack/RackUnit.h"
#include "rack/WindowHelpers.h"

#include <cstdio>

namespace {

constexpr size_t kFailureTextBytes = 200;

} // namespace

RackFrameApp::RackFrameApp(LPCSTR programName, LPCSTR helpFile)
    : m_programName(programName)
    , m_helpFile(helpFile)
{
}

BOOL RackFrameApp::InitApplication()
{
    return RegisterClasses();
}

BOOL RackFrameApp::InitInstance(LPCSTR commandLine, int showCommand)
{
    return CreateFrame(commandLine, showCommand);
}

BOOL RackFrameApp::TranslateAccel(MSG* msg)
{
    // Nonzero means handled, the same answer that TranslateAccelerator gives for a translated key.
    if (!IsWindow(m_frame))
        return 1;
    return TranslateAccelerator(m_frame, m_accelerators, msg);
}

void RackFrameApp::ReportOpenFailure(int unitNumber)
{
    RackUnit* unit = Unit(unitNumber);
    char text[kFailureTextBytes];
    // An unknown unit number gives an empty name instead of a null string.
    std::snprintf(text, sizeof text, "Could not open the %s component", unit ? unit->Name() : "");
    MessageBox(m_frame, text, m_programName, MB_OK);
}

LRESULT RackFrameApp::OnCompacting(WPARAM wParam)
{
    BroadcastToChildren(m_frame, WM_COMPACTING, wParam, 0);
    return 0;
}

void RackFrameApp::OnEndSession(WPARAM wParam)
{
    // Zero means that the session is not ending after all, so nothing is closed.
    if (wParam)
        QueryClose();
}

LRESULT RackFrameApp::OnClose()
{
    BOOL closing = QueryClose();
    if (closing)
        DestroyWindow(m_frame);
    return closing;
}

void RackFrameApp::OnDestroy()
{
    WinHelp(m_frame, "", HELP_QUIT, 0);
    PostQuitMessage(0);
}

void RackFrameApp::ShowHelpContents()
{
    SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    WinHelp(m_frame, m_helpFile, HELP_CONTENTS, 0);
}
