#pragma once
// The windows session as a whole.

#include "platform/Types.h"

// Asks for the end of the windows session. The desktop only records the request and goes on: a
// program never ends the user's session. Answers FALSE, as when another program refused.
BOOL ExitWindows(DWORD reserved, UINT returnCode);

namespace platform::testing {

// How many ExitWindows requests were made in this process.
[[nodiscard]] int ExitWindowsRequests();

} // namespace platform::testing
