#pragma once
// Whether the screen shows what the windows paint: no picture left behind by a window that moved,
// and one title bar in the active colour.

#include <string>
#include <vector>

namespace platform::testing {

class TestDesktop;

// Where the screen differs from itself painted afresh by every window: the number of pixels and the
// rectangle round them, "" when nowhere. The screen is left painted afresh.
[[nodiscard]] std::string StalePixels(TestDesktop& desktop);
// The captions of the shown top-level windows whose title bar shows the active colour where it can
// be seen, top of the z-order first.
[[nodiscard]] std::vector<std::string> ActiveLookingTitles();

} // namespace platform::testing
