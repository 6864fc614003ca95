// The manager's modal loop.

#include "rack/QorDialog.h"

#include "platform/Windows.h"

namespace {

// One end flag and one result for every modal dialog of the program.
bool g_ended = false;
int g_result = -1;

} // namespace

int RunModalLoop(HWND owner, const std::function<HWND()>& create)
{
    g_ended = false;
    g_result = -1;
    HWND dialog = create();
    if (!dialog)
        return -1;
    EnableWindow(owner, FALSE);
    MSG msg;
    // A dialog destroyed under the loop (its owner went) ends it too: nothing could end it later.
    while (!g_ended && IsWindow(dialog)) {
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // The program's own loop must still see the quit.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    int result = g_result;
    g_ended = false;
    if (IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

int RunModalDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    return RunModalLoop(owner, [&] { return CreateQorDialog(instance, templateName, owner, proc); });
}

int RunModalDialogIndirect(HINSTANCE instance, std::span<const uint8_t> dialogTemplate, HWND owner, DLGPROC proc)
{
    return RunModalLoop(owner, [&] { return CreateQorDialogIndirect(instance, dialogTemplate, owner, proc); });
}

void EndModalDialog(HWND, int result)
{
    if (g_ended)
        return;
    g_result = result;
    g_ended = true;
}
