/*
 * Answers WinHelp without showing any help: the call is recorded on the desktop if logs are kept,
 * and every command but HELP_QUIT brings up a message that the file cannot be found.
 */
#include "platform/Help.h"

#include "kernel/Desktop.h"
#include "platform/MessageBox.h"
#include "shell/HelpLog.h"
#include "user/CurrentWindows.h"

#include <string>

using namespace platform;

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data)
{
    // A std::string cannot be built from a null pointer.
    const std::string file = helpFile ? helpFile : "";
    if (CallLogsKept())
        CurrentWindows().Help().Record(WinHelpCall { hwnd, file, command, data });
    if (command != HELP_QUIT) {
        const std::string text = "Cannot find the help file " + file + ".";
        MessageBox(hwnd, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    }
    return TRUE;
}

namespace platform {

const std::vector<WinHelpCall>& WinHelpCalls() { return CurrentWindows().Help().Calls(); }

} // namespace platform
