#pragma once
// Where the desktop's real-time clock starts on the steady clock, to well under a millisecond:
// found by watching its millisecond count step. For code that times things finer than the clock.

#include <chrono>

namespace platform::mm {

[[nodiscard]] std::chrono::steady_clock::time_point DesktopEpoch();

} // namespace platform::mm
