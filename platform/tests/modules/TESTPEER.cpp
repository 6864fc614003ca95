// A program for tests: it reports its window to "/Report:<window>" with the registered message
// "PeerHello", then answers the messages of PeerMessages.h.

#include "PeerMessages.h"
#include "platform/Tasks.h"

#include <cstdlib>
#include <cstring>

namespace {

LRESULT PeerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case kPeerReplyEarly:
        LogOf(lParam).push_back("peer replies");
        ReplyMessage(42);
        LogOf(lParam).push_back("peer goes on");
        return 0;
    case kPeerSendBack: {
        LogOf(lParam).push_back("peer handles depth 1");
        LRESULT r = SendMessage(HWND(wParam), kTestNested, 0, lParam);
        LogOf(lParam).push_back("peer got " + std::to_string(r));
        return r + 1;
    }
    case kPeerDeepest:
        LogOf(lParam).push_back("peer handles depth 3");
        return 7;
    case WM_DESTROY:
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
        if (!RegisterClass(&wc))
            return 1;
    }
    HWND hwnd = CreateWindow("TestPeer", "peer", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), instance, nullptr);
    if (const char* at = std::strstr(commandLine, "/Report:"))
        SendMessage(HWND(static_cast<WORD>(std::atoi(at + 8))), RegisterWindowMessage("PeerHello"), 0, hwnd.value);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0))
        DispatchMessage(&msg);
    return static_cast<int>(msg.wParam);
}
