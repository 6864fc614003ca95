#pragma once
// The modal loop of a dialog or message box. Made before the dialog, it disables the owner's
// top-level window (so the dialog's WM_INITDIALOG finds it disabled); the loop shows the dialog,
// waits for messages with GetMessage (so other tasks and interrupt time go on) and passes them
// through IsDialogMessage until EndDialog, telling the owner WM_ENTERIDLE whenever it is about to
// wait; then the owner is enabled again before the dialog is destroyed. A WM_QUIT ends the loop
// and is posted again.

#include "platform/Types.h"

#include <functional>
#include <vector>

namespace platform::dialogs {

class ModalLoop {
public:
    explicit ModalLoop(HWND owner);
    // Enables the owner again when no loop ran (the dialog could not be made).
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Returns EndDialog's result, -1 when the dialog went without one. `filterCode` is what the
    // WH_MSGFILTER hooks are told (MSGF_DIALOGBOX, or MSGF_MESSAGEBOX for a message box);
    // `firstIdle` is called the first time the loop finds nothing to do.
    int Run(HWND dialog, int filterCode, const std::function<void()>& firstIdle = {});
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
    void EnableOwner();

    HWND m_owner; // the top-level window this loop disabled, 0 when it disabled none
};

} // namespace platform::dialogs
