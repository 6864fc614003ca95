#pragma once
// The modal loop of a dialog or message box: the owner's top-level window is disabled meanwhile,
// the dialog is shown, and messages are waited for with GetMessage (so other tasks and interrupt
// time go on) and passed through IsDialogMessage until EndDialog. The owner hears WM_ENTERIDLE
// whenever the loop is about to wait. A WM_QUIT ends the loop and is posted again.

#include "platform/Types.h"

#include <functional>
#include <vector>

namespace platform::dialogs {

class ModalLoop {
public:
    // Returns EndDialog's result, -1 when the dialog went without one. `filterCode` is what the
    // WH_MSGFILTER hooks are told (MSGF_DIALOGBOX, or MSGF_MESSAGEBOX for a message box);
    // `firstIdle` is called the first time the loop finds nothing to do.
    static int Run(HWND dialog, HWND owner, int filterCode, const std::function<void()>& firstIdle = {});
    // EndDialog of a dialog whose loop runs: the result survives the dialog's window.
    static void NoteEnd(HWND dialog, int result);

private:
    struct Running {
        HWND dialog;
        bool ended = false;
        int result = -1;
    };
    // The loops running now, innermost last; each lives on the stack of the task that runs it.
    static std::vector<Running*>& Loops();
};

} // namespace platform::dialogs
