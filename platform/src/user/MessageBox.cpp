// The system message box: a "#32770" dialog made from a template laid out for the text, with its
// icon and its buttons, run in a modal loop. Hooks see it made and may change it like any dialog.
// Under test a responder chooses the answer once the box is up and waiting, and the box's real
// button is pressed for it, or the box is left to the input; without a responder and without a
// display the box says what it shows on standard error and its default button is pressed.

#include "platform/MessageBox.h"

#include "dialogs/DialogBuilder.h"
#include "dialogs/DialogState.h"
#include "dialogs/MessageBoxLayout.h"
#include "dialogs/ModalLoop.h"
#include "display/DisplaySession.h"
#include "kernel/Desktop.h"
#include "kernel/strings/Printable.h"
#include "platform/Dialogs.h"
#include "platform/Hooks.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/MessageBoxResponder.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

testing::MessageBoxResponder& Responder()
{
    static testing::MessageBoxResponder responder;
    return responder;
}

int Report(const testing::MessageBoxCall& call)
{
    std::fprintf(stderr, "[%s] %s\n", Printable(call.caption).c_str(), PrintableLines(call.text).c_str());
    return DefaultMessageBoxAnswer(call.style);
}

// WM_INITDIALOG brings the box's MB_ style, which it keeps in DWL_USER.
BOOL MessageBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        auto style = static_cast<UINT>(lParam);
        SetWindowLong(box, DWL_USER, style);
        // The default button takes the focus, wherever it stands among the buttons.
        if (HWND button = GetDlgItem(box, dialogs::MessageBoxLayout::DefaultButton(style)))
            SendMessage(box, WM_NEXTDLGCTL, button.value, TRUE);
        return FALSE;
    }
    case WM_COMMAND: {
        int id = wParam;
        auto style = static_cast<UINT>(GetWindowLong(box, DWL_USER));
        std::vector<int> buttons = dialogs::MessageBoxLayout::Buttons(style);
        if (std::find(buttons.begin(), buttons.end(), id) != buttons.end())
            EndDialog(box, id);
        // A box with only OK closes with OK; one with choices but no Cancel cannot be escaped.
        else if (id == IDCANCEL && buttons.size() == 1)
            EndDialog(box, IDOK);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Presses the box's button for the answer with the mouse, so everything in its way sees it done
// as a user would; a box without that button just ends with the answer.
void Press(HWND box, int answer)
{
    HWND button = GetDlgItem(box, answer);
    if (button && IsWindowEnabled(button)) {
        RECT client;
        GetClientRect(button, &client);
        LPARAM centre = MAKELPARAM(static_cast<WORD>(client.right / 2), static_cast<WORD>(client.bottom / 2));
        SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        if (IsWindow(button))
            SendMessage(button, WM_LBUTTONUP, 0, centre);
    }
    if (IsWindow(box) && !dialogs::DialogState(box).Ended())
        EndDialog(box, answer);
}

} // namespace

int DefaultMessageBoxAnswer(UINT style)
{
    return dialogs::MessageBoxLayout::DefaultButton(style);
}

void testing::SetMessageBoxResponder(MessageBoxResponder responder)
{
    Responder() = std::move(responder);
}

} // namespace platform

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    using namespace platform;
    testing::MessageBoxCall call { owner, text ? text : "", caption ? caption : "Error", style, GetCurrentTask() };
    testing::MessageBoxResponder& responder = Responder();
    if (!Desktop::Current() || !CurrentTask())
        return responder ? responder(call) : Report(call);

    dialogs::DialogRequest request;
    request.owner = owner;
    request.proc = &MessageBoxProc;
    request.pixels = true;
    request.messageBox = true;
    request.initParam = style;
    dialogs::ModalLoop loop(owner);
    HWND box = dialogs::DialogBuilder::Create(dialogs::MessageBoxLayout::Build(text, caption, style), request);
    if (!box)
        return responder ? responder(call) : Report(call);
    bool waitForUser = !responder && display::DisplaySession::DisplayAvailable();
    return loop.Run(box, MSGF_MESSAGEBOX, [&] {
        if (waitForUser)
            return;
        const int answer = responder ? responder(call) : Report(call);
        if (answer != testing::kAnswerByInput)
            Press(box, answer);
    });
}

void MessageBeep(UINT) { }
