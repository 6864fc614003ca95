/*
 * Queues the scripts that drive the file dialogs in place of a user, and builds the steps they are
 * made of. Scripts leave the queue in the order they came in, one for each call of TakeNext. A
 * step is a function run later on the dialog's window, so it holds its arguments by value. Steps
 * that select something also send the WM_COMMAND themselves, because setting a selection by
 * message brings no notification from the control.
 */
#include "commdlg/FileDialogScripts.h"

#include "kernel/Desktop.h"
#include "platform/CommonDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/Painting.h"
#include "platform/Styles.h"

#include <cstdio>
#include <deque>

namespace platform::commdlg {
namespace {

    std::deque<testing::FileDialogScript>& Queue()
    {
        static std::deque<testing::FileDialogScript> queue;
        return queue;
    }

    void Command(HWND dialog, int id, WORD code)
    {
        // lParam has the 16-bit layout, the control in the low word and the notification code in
        // the high one. SendMessage returns once the dialog has handled it, so the next step sees
        // the result.
        SendMessage(
            dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(static_cast<WORD>(GetDlgItem(dialog, id)), code));
    }

} // namespace

std::optional<testing::FileDialogScript> FileDialogScripts::TakeNext()
{
    if (!Queue().empty()) {
        testing::FileDialogScript script = std::move(Queue().front());
        Queue().pop_front();
        return script;
    }
    Desktop* desktop = Desktop::Current();
    if (desktop && desktop->Clock().IsVirtual()) {
        std::fprintf(stderr, "file dialog on virtual time with no script queued: cancelled\n");
        return testing::FileDialogScript {};
    }
    return std::nullopt;
}

} // namespace platform::commdlg

namespace platform::testing {

void QueueFileDialogScript(FileDialogScript script)
{
    commdlg::Queue().push_back(std::move(script));
}

void ClearFileDialogScripts()
{
    commdlg::Queue().clear();
}

FileDialogStep ChooseFileType(int index)
{
    return [index](HWND dialog) {
        SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        commdlg::Command(dialog, cmb1, CBN_SELCHANGE);
    };
}

FileDialogStep TypeFileName(std::string name)
{
    return [name = std::move(name)](HWND dialog) { SetDlgItemText(dialog, edt1, name.c_str()); };
}

FileDialogStep SelectListedFiles(std::vector<std::string> names)
{
    return [names = std::move(names)](HWND dialog) {
        HWND list = GetDlgItem(dialog, lst1);
        const bool multiple = (GetWindowLong(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
        if (multiple)
            SendMessage(list, LB_SETSEL, FALSE, -1);
        for (const std::string& name : names) {
            LRESULT index = SendMessage(
                list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
            // A name that is not listed is skipped without a message. In a single-selection list
            // the last name found wins.
            if (index == LB_ERR)
                continue;
            if (multiple)
                SendMessage(list, LB_SETSEL, TRUE, index);
            else
                SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
        commdlg::Command(dialog, lst1, LBN_SELCHANGE);
    };
}

FileDialogStep PressButton(int id)
{
    return [id](HWND dialog) { commdlg::Command(dialog, id, BN_CLICKED); };
}

FileDialogStep ChooseFile(std::string name)
{
    return [name = std::move(name)](HWND dialog) {
        TypeFileName(name)(dialog);
        PressButton(IDOK)(dialog);
    };
}

FileDialogStep SaveScreenshotStep(std::string pngPath)
{
    return [pngPath = std::move(pngPath)](HWND dialog) {
        // Paints what is still pending, so that the picture shows the effect of the steps before.
        UpdateWindow(dialog);
        if (!SaveScreenshot(pngPath.c_str()))
            std::fprintf(stderr, "could not write %s\n", pngPath.c_str());
    };
}

} // namespace platform::testing
