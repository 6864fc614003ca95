#pragma once
// Shortcuts typed on the test desktop's keyboard as a user types them.

#include "platform/testing/TestDesktop.h"

#include <vector>

namespace platform::testing {

// Holds the keys down in order and lets them go in reverse, 10 ms apart; the desktop then runs for
// 20 ms more.
void TypeChord(TestDesktop& desktop, const std::vector<UINT>& keys);

} // namespace platform::testing
