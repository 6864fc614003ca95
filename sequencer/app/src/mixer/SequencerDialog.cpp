/*
 * Routes a dialog's messages to its OnInit and OnCommand handlers, answers queries for its help
 * number and opens the help index when one is registered.
 */
#include "sequencer/app/mixer/SequencerDialog.h"

#include "sequencer/app/SequencerObjects.h"

#include "sequencer/core/MessageBoxWindow.h"

#include "platform/Windows.h"

BOOL SequencerDialog::DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return PaintDialogFace(dialog, HDC(static_cast<WORD>(wParam)));
    case WM_INITDIALOG:
        OnInit(dialog);
        return TRUE;
    case WM_COMMAND:
        OnCommand(dialog, static_cast<int>(wParam), HIWORD(lParam));
        // Read after OnCommand, so the handler can still set the answer.
        return m_commandAnswer;
    case UM_QUERYDLGNUMBER:
        // With TRUE returned, the dialog manager hands the value in DWL_MSGRESULT to the sender.
        SetWindowLong(dialog, DWL_MSGRESULT, m_helpNumber);
        return TRUE;
    default:
        return FALSE;
    }
}

void SequencerDialog::ShowHelp(HWND dialog)
{
    if (auto showIndex = Objects().showHelpIndex)
        showIndex(dialog);
}
