/*
 * Runs a nested message loop until its dialog ends or its window is gone. The constructor disables
 * the owner's top-level window, Run pumps messages through DialogKeyboard, and EnableOwner undoes
 * the disabling. The end is reported from outside through NoteEnd, which marks the matching entry
 * in the shared list of running loops.
 */
#include "dialogs/ModalLoop.h"

#include "dialogs/DialogKeyboard.h"
#include "dialogs/DialogState.h"
#include "kernel/Desktop.h"
#include "kernel/Task.h"
#include "platform/Dialogs.h"
#include "platform/Hooks.h"
#include "platform/Painting.h"
#include "platform/Windows.h"

#include <cstdio>
#include <cstdlib>

namespace platform::dialogs {

namespace {

    HWND TopLevelOf(HWND hwnd)
    {
        while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
            hwnd = GetParent(hwnd);
        return hwnd;
    }

    // A test whose dialog has nothing left to do would wait for the test run's time-out: it fails at once,
    // saying which dialog waits.
    void FailIfNothingCanEnd(HWND dialog)
    {
        const Task* self = CurrentTask();
        MSG msg;
        // PM_NOREMOVE leaves a waiting message for GetMessage; one such message is enough to go
        // on.
        if (!self || !Desktop::Running().WaitWouldHang(*self)
            || PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE | PM_NOYIELD))
            return;
        char caption[128] = "";
        GetWindowText(dialog, caption, sizeof caption);
        std::fprintf(stderr,
            "desktop watchdog: the modal loop of dialog \"%s\" waits on virtual time with nothing left to do; "
            "script its answer before showing it\n",
            caption);
        std::abort();
    }

} // namespace

std::vector<ModalLoop::Running*>& ModalLoop::Loops()
{
    // The list holds pointers to locals of Run and owns none of them.
    static std::vector<Running*> loops;
    return loops;
}

void ModalLoop::NoteEnd(HWND dialog, int result)
{
    for (Running* running : Loops()) {
        // The first result stands; a later end of the same dialog changes nothing.
        if (running->dialog == dialog && !running->ended) {
            running->ended = true;
            running->result = result;
        }
    }
}

ModalLoop::ModalLoop(HWND owner)
{
    HWND top = TopLevelOf(owner);
    // An owner that was already disabled is not remembered, so this loop will not enable a window
    // that something else disabled.
    if (top && IsWindowEnabled(top)) {
        EnableWindow(top, FALSE);
        m_owner = top;
    }
}

ModalLoop::~ModalLoop()
{
    EnableOwner();
}

void ModalLoop::EnableOwner()
{
    if (m_owner && IsWindow(m_owner))
        EnableWindow(m_owner, TRUE);
    // Clearing the handle makes a second call harmless, as both Run and the destructor call this.
    m_owner = HWND();
}

int ModalLoop::Run(HWND dialog, int filterCode, const std::function<void()>& firstIdle)
{
    Running running { dialog };
    DialogState state(dialog);
    // A dialog may end before its loop is in the list, where NoteEnd cannot find it, so the
    // window's own state is asked first.
    if (state.Ended()) {
        running.ended = true;
        running.result = state.Result();
    }
    Loops().push_back(&running);
    auto style = static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE));
    if (!running.ended && IsWindow(dialog)) {
        if (!(style & WS_VISIBLE))
            ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    bool idleSeen = false;
    while (!running.ended && IsWindow(dialog)) {
        MSG msg;
        if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
            if (!idleSeen && firstIdle) {
                idleSeen = true;
                firstIdle();
                // The callback may have posted messages or ended the dialog, so everything is
                // checked again before waiting.
                continue;
            }
            HWND owner = GetWindow(dialog, GW_OWNER);
            if (owner && !(style & DS_NOIDLEMSG))
                SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(dialog.value, 0));
            // The owner's handler may have ended the dialog, and GetMessage could then wait for a
            // message that never comes.
            if (running.ended || !IsWindow(dialog))
                break;
        }
        FailIfNothingCanEnd(dialog);
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // WM_QUIT is posted again so that the loop outside this one sees it too.
            PostQuitMessage(msg.wParam);
            break;
        }
        // Messages for windows outside the dialog come back false and are dispatched here.
        if (!DialogKeyboard::IsDialogMessage(dialog, &msg, filterCode)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The entry is a local of this call and must leave the list before the return.
    std::erase(Loops(), &running);
    // The owner comes back before the dialog goes, so the activation returns to it.
    EnableOwner();
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    // A window destroyed without a result, or a quit, gives -1.
    return running.ended ? running.result : -1;
}

} // namespace platform::dialogs
