#pragma once
// The help engine. No help files are part of this suite: every call is recorded and answered as
// the original answered when it had started the help program, which then found no file (TRUE;
// HELP_QUIT with no help running is TRUE too). The user is told so in a box owned by the caller,
// which names the file; HELP_QUIT shows nothing.

#include "platform/Types.h"

#include <string>
#include <vector>

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_SETCONTENTS = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FORCEFILE = 0x0009;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_COMMAND = 0x0102;
constexpr UINT HELP_PARTIALKEY = 0x0105;
constexpr UINT HELP_MULTIKEY = 0x0201;
constexpr UINT HELP_SETWINPOS = 0x0203;

// `data` is the context number or other 32-bit value the command takes.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

namespace platform {

struct WinHelpCall {
    HWND hwnd;
    std::string file;
    UINT command = 0;
    DWORD data = 0;
};

// The calls the running desktop has had, oldest first.
[[nodiscard]] const std::vector<WinHelpCall>& WinHelpCalls();

} // namespace platform
