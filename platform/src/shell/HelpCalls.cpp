#include "platform/Help.h"

#include "shell/HelpLog.h"
#include "user/CurrentWindows.h"

using namespace platform;

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data)
{
    CurrentWindows().Help().Record(WinHelpCall { hwnd, helpFile ? helpFile : "", command, data });
    return TRUE;
}

namespace platform {

const std::vector<WinHelpCall>& WinHelpCalls() { return CurrentWindows().Help().Calls(); }

} // namespace platform
