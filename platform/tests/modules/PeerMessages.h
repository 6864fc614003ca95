#pragma once
// The messages a test exchanges with the TESTPEER program. lParam carries the test's log.

#include "platform/Messages.h"

#include <string>
#include <vector>

using PeerLog = std::vector<std::string>;

constexpr UINT kPeerReplyEarly = WM_USER + 1; // replies 42 at once, then goes on
constexpr UINT kPeerSendBack = WM_USER + 2;   // wParam: a test window; sends kTestNested to it
constexpr UINT kTestNested = WM_USER + 3;     // handled by the test's window
constexpr UINT kPeerDeepest = WM_USER + 4;    // answers 7

constexpr UINT kPeerSetLog = WM_USER + 5;  // lParam: a log the peer's window writes what it hears into, or 0
constexpr UINT kPeerShow = WM_USER + 6;    // wParam: the show command for the peer's window
constexpr UINT kPeerFocus = WM_USER + 7;   // the peer focuses its window; answers the old focus
constexpr UINT kPeerCapture = WM_USER + 8; // wParam 1: the peer captures the mouse, 0: releases it
// The peer opens the MIDI Mapper, holds note 60 and plays note 62 every 100 ms from a multimedia
// timer; it also sets a window timer. Answers the multimedia timer's id.
constexpr UINT kPeerPlay = WM_USER + 9;
// The peer takes what the platform keeps account of: it begins a 1 ms timer period, loads TESTLIB
// and allocates a global block it keeps locked and a shared one. lParam: PeerHoldings it fills in.
constexpr UINT kPeerHold = WM_USER + 10;

// The peer's window becomes a visible frame with a caption and a system menu, its left edge at
// wParam, 40 down, 300 x 200, and is activated.
constexpr UINT kPeerFrame = WM_USER + 11;
// wParam ms from now the peer's timer shows a box owned by the peer's window: with lParam
// kPeerMessageBox a message box, whose answer becomes the window's text ("Answer 1"); with
// kPeerDialog TESTDLG's "FONTED" dialog, whose OK puts "Pushed" in its label and whose Cancel ends it;
// with kPeerSystemModalBox the message box, system-modal.
constexpr UINT kPeerBoxLater = WM_USER + 12;
constexpr LPARAM kPeerMessageBox = 0;
constexpr LPARAM kPeerDialog = 1;
constexpr LPARAM kPeerSystemModalBox = 2;
// The peer's window takes TESTMENU's menu bar "MAINMENU".
constexpr UINT kPeerMenuBar = WM_USER + 13;

struct PeerHoldings {
    HINSTANCE library;
    HGLOBAL own;
    HGLOBAL shared;
};

inline PeerLog& LogOf(LPARAM lParam) { return *reinterpret_cast<PeerLog*>(lParam); }

// How a window's log names a message it hears: its name, with the parameters that tell the
// activation messages apart (the other task's handle for WM_ACTIVATEAPP); "" for messages not logged.
inline std::string LogEntry(const char* who, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto with = [&](const char* name, bool w, bool l) {
        std::string s = std::string(who) + " " + name;
        if (w)
            s.append(" ").append(std::to_string(wParam));
        if (l)
            s.append(" ").append(std::to_string(LOWORD(static_cast<uint64_t>(lParam))));
        return s;
    };
    switch (msg) {
    case WM_ACTIVATE:
        return with("WM_ACTIVATE", true, false);
    case WM_NCACTIVATE:
        return with("WM_NCACTIVATE", true, false);
    case WM_ACTIVATEAPP:
        return with("WM_ACTIVATEAPP", true, true);
    case WM_SETFOCUS:
        return with("WM_SETFOCUS", false, false);
    case WM_KILLFOCUS:
        return with("WM_KILLFOCUS", false, false);
    case WM_LBUTTONDOWN:
        return with("WM_LBUTTONDOWN", false, false);
    case WM_LBUTTONUP:
        return with("WM_LBUTTONUP", false, false);
    default:
        return "";
    }
}
