/*
 * Counts and logs programs' requests to end the session and refuses each with FALSE; the testing
 * function reads the count.
 */
#include "platform/Session.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<int> g_exitRequests { 0 };

} // namespace

BOOL ExitWindows(DWORD, UINT)
{
    ++g_exitRequests;
    std::fprintf(stderr, "desktop: a program asked to end the windows session; recorded only\n");
    return FALSE;
}

namespace platform::testing {

int ExitWindowsRequests() { return g_exitRequests.load(); }

} // namespace platform::testing
