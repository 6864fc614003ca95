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

inline PeerLog& LogOf(LPARAM lParam) { return *reinterpret_cast<PeerLog*>(lParam); }
