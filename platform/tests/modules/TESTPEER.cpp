// A program for tests: it reports its window to "/Report:<window>" with the registered message
// "PeerHello", then answers the messages of PeerMessages.h. Its window is hidden until asked.

#include "PeerMessages.h"
#include "TestDialogIds.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Memory.h"
#include "platform/Menus.h"
#include "platform/MessageBox.h"
#include "platform/Multimedia.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Points at the test's own vector, so the test must keep it alive until it sends 0 or this window
// is destroyed.
PeerLog* g_log = nullptr;
HMIDIOUT g_out;
LPARAM g_boxKind = kPeerMessageBox;

constexpr UINT kBoxTimer = 2;

void PlayTick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    // The bytes go low first: 0x90 is note on for the first channel, 0x3E is note 62 and 0x40 the
    // velocity.
    midiOutShortMsg(g_out, 0x403E90);
}

LRESULT Play(HWND hwnd)
{
    if (midiOutOpen(&g_out, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return 0;
    midiOutShortMsg(g_out, 0x403C90);
    // With no callback this timer arrives as WM_TIMER with id 1, which PeerWndProc passes on to
    // DefWindowProc.
    SetTimer(hwnd, 1, 50, nullptr);
    return timeSetEvent(100, 10, PlayTick, 0, TIME_PERIODIC);
}

// Answers 1 only if everything was obtained. Nothing is given back here, even when a later step
// fails.
LRESULT Hold(PeerHoldings& held)
{
    if (timeBeginPeriod(1) != TIMERR_NOERROR)
        return 0;
    held.library = LoadLibrary("TESTLIB");
    held.own = GlobalAlloc(GMEM_MOVEABLE, 64);
    held.shared = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 64);
    // LoadLibrary reports errors as values below 32. The lock is taken inside this test, so only
    // once the library has loaded.
    return held.library.value >= 32 && GlobalLock(held.own) && held.shared ? 1 : 0;
}

BOOL PeerDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != WM_COMMAND)
        return msg == WM_INITDIALOG;
    if (wParam == IDOK)
        SetDlgItemText(dialog, IDC_LABEL, "Pushed");
    else if (wParam == IDCANCEL)
        EndDialog(dialog, IDCANCEL);
    return TRUE;
}

void ShowBox(HWND hwnd)
{
    if (g_boxKind != kPeerDialog) {
        UINT modality = g_boxKind == kPeerSystemModalBox ? MB_SYSTEMMODAL : 0;
        int answer = MessageBox(hwnd, "A box over a menu", "Peer", MB_OK | modality);
        SetWindowText(hwnd, ("Answer " + std::to_string(answer)).c_str());
        return;
    }
    HINSTANCE dialogs = LoadLibrary("TESTDLG");
    DialogBox(dialogs, "FONTED", hwnd, PeerDialogProc);
    // DialogBox returns only when the dialog has ended, so the template's library can go now and
    // not earlier.
    FreeLibrary(dialogs);
}

LRESULT PeerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (g_log)
        if (std::string entry = LogEntry("peer", msg, wParam, lParam); !entry.empty())
            g_log->push_back(entry);
    switch (msg) {
    case kPeerSetLog:
        g_log = reinterpret_cast<PeerLog*>(lParam); // 0 stops the logging
        return 0;
    case kPeerShow:
        return ShowWindow(hwnd, wParam);
    case kPeerFocus:
        return SetFocus(hwnd).value;
    case kPeerCapture:
        if (wParam)
            return SetCapture(hwnd).value;
        ReleaseCapture();
        return 0;
    case kPeerFrame:
        SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) | WS_CAPTION | WS_SYSMENU);
        SetWindowPos(hwnd, HWND_TOP, static_cast<int>(wParam), 40, 300, 200, SWP_SHOWWINDOW);
        return 0;
    case kPeerMenuBar:
        return SetMenu(hwnd, LoadMenu(LoadLibrary("TESTMENU"), "MAINMENU"));
    case kPeerBoxLater:
        g_boxKind = lParam;
        // The sender gets its answer at once and the box opens from the timer, so a modal box does
        // not hold up the SendMessage. A second request before then replaces both kind and delay.
        SetTimer(hwnd, kBoxTimer, wParam, nullptr);
        return 0;
    case WM_TIMER:
        if (wParam != kBoxTimer)
            return DefWindowProc(hwnd, msg, wParam, lParam);
        // Window timers repeat, and the box runs its own message loop; left alive, this timer
        // could open further boxes on top.
        KillTimer(hwnd, kBoxTimer);
        ShowBox(hwnd);
        return 0;
    case kPeerPlay:
        return Play(hwnd);
    case kPeerHold:
        return Hold(*reinterpret_cast<PeerHoldings*>(lParam));
    case kPeerReplyEarly:
        LogOf(lParam).push_back("peer replies");
        // The sender gets 42 here, and the 0 returned below no longer counts. The log in lParam is
        // written once more afterwards, so it must still exist.
        ReplyMessage(42);
        LogOf(lParam).push_back("peer goes on");
        return 0;
    case kPeerSendBack: {
        LogOf(lParam).push_back("peer handles depth 1");
        // The test's window handles this while the peer waits, and may send kPeerDeepest back into
        // this procedure. If it answers 7, the log gets "peer got 7" and the original sender 8.
        LRESULT r = SendMessage(HWND(wParam), kTestNested, 0, lParam);
        LogOf(lParam).push_back("peer got " + std::to_string(r));
        return r + 1;
    }
    case kPeerDeepest:
        LogOf(lParam).push_back("peer handles depth 3");
        return 7;
    case WM_DESTROY:
        g_log = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int)
{
    if (!previous) {
        WNDCLASS wc;
        wc.lpfnWndProc = PeerWndProc;
        wc.hInstance = instance;
        wc.lpszClassName = "TestPeer";
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1); // so that a test sees its window paint
        if (!RegisterClass(&wc))
            return 1;
    }
    HWND hwnd = CreateWindow("TestPeer", "peer", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), instance, nullptr);
    // The switch is 8 characters long, so "/Report:1234" yields window 1234. Sending rather than
    // posting means the test has the handle before this program enters its message loop.
    if (const char* at = std::strstr(commandLine, "/Report:"))
        SendMessage(HWND(static_cast<WORD>(std::atoi(at + 8))), RegisterWindowMessage("PeerHello"), 0, hwnd.value);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
