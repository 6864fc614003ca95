/*
 * Reads the command line a master program starts this one with: the switch, the master's window
 * handle in decimal digits, and optional slash switches for the reply mode.
 */
#include "sequencer/app/CommandLine.h"

#include "protocol/SlaveProtocol.h"

#include <cstring>

namespace {

constexpr size_t kSwitchLength = sizeof kSlaveSwitch - 1;

bool StartsWith(LPCSTR text, LPCSTR prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

bool IsSlaveCommandLine(LPCSTR commandLine)
{
    // Strictly longer, so the bare switch with nothing after it does not count.
    return commandLine && std::strlen(commandLine) > kSwitchLength && StartsWith(commandLine, kSlaveSwitch);
}

HWND SlaveMasterWindow(LPCSTR commandLine)
{
    if (!IsSlaveCommandLine(commandLine))
        return HWND();
    uint16_t handle = 0;
    // Reading stops at the first character that is no digit: "1234 /x" gives 1234.
    for (LPCSTR digit = commandLine + kSwitchLength; *digit >= '0' && *digit <= '9'; ++digit)
        handle = static_cast<uint16_t>(handle * 10 + (*digit - '0'));
    return HWND(handle);
}

uint16_t SlaveReplyMode(LPCSTR commandLine)
{
    uint16_t mode = RAKM_SYNC;
    // Each slash is tried in turn, and the last recognised switch wins.
    for (LPCSTR slash = commandLine ? std::strchr(commandLine, '/') : nullptr; slash;
         slash = std::strchr(slash + 1, '/')) {
        if (StartsWith(slash, kAsync2Switch))
            mode = RAKM_ASYNC2;
        else if (StartsWith(slash, kAsyncSwitch))
            mode = RAKM_ASYNC;
    }
    return mode;
}
