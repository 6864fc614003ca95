#pragma once
// What the sequencer's own dialogs share: the face painted on erasing, the answer to the question for
// their help number, and the Help button that opens the help file's contents.

#include "rack/WindowObject.h"

inline constexpr UINT UM_QUERYDLGNUMBER = WM_USER + 100; // answered in DWL_MSGRESULT
inline constexpr int IDC_DIALOG_HELP = 734;

class SequencerDialog : public ObjectDialog {
public:
    BOOL DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    // The dialog's help number and what its WM_COMMAND answers.
    SequencerDialog(LONG helpNumber, BOOL commandAnswer)
        : m_helpNumber(helpNumber)
        , m_commandAnswer(commandAnswer)
    {
    }
    virtual void OnInit(HWND dialog) = 0;
    virtual void OnCommand(HWND dialog, int id, WORD code) = 0;
    static void ShowHelp(HWND dialog);

private:
    LONG m_helpNumber;
    BOOL m_commandAnswer;
};
