#pragma once
// Shortcuts typed on the test desktop's keyboard as a user types them.

#include "platform/testing/TestDesktop.h"

#include <vector>

// Holds the keys down in order and lets them go in reverse, 10 ms apart; the desktop then runs for
// 20 ms more.
void TypeChord(platform::testing::TestDesktop& desktop, const std::vector<UINT>& keys);
