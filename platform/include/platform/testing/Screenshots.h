#pragma once
// Where tests put the screenshots they take.

#include <string>

namespace platform::testing {

// The build folder's "screenshots", beside the folder of the test program, made when missing.
[[nodiscard]] std::string ScreenshotPath(const std::string& name);

} // namespace platform::testing
