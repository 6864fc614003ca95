#pragma once
// A group of controls: from a WS_GROUP control (or the first child) up to the next WS_GROUP one,
// in z-order, which is the order the controls were made in.

#include "platform/Types.h"

#include <vector>

namespace platform::controls {

class SiblingGroup {
public:
    // The group `control` belongs to among its siblings; empty for no window.
    [[nodiscard]] static std::vector<HWND> Of(HWND control);
};

} // namespace platform::controls
