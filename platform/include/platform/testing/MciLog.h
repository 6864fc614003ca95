#pragma once
// What the programs asked of the media control interface on this desktop, in order.

#include "platform/Mci.h"

#include <string>
#include <vector>

namespace platform::testing {

struct MciCall {
    MCIDEVICEID deviceId = 0;
    UINT message = 0;
    DWORD flags = 0;
    std::string element; // MCI_OPEN: the element's name as given
    DWORD item = 0;      // MCI_STATUS: the item; MCI_SET: the time format
    MCIERROR result = 0;
    bool operator==(const MciCall&) const = default;
};

// The calls since the desktop started or the log was cleared.
[[nodiscard]] const std::vector<MciCall>& MciCalls();
void ClearMciCalls();

} // namespace platform::testing
