#pragma once
// Where the desktop's clock starts on the steady clock, for code that times things finer than the
// clock's milliseconds.

#include <chrono>

namespace platform::mm {

[[nodiscard]] std::chrono::steady_clock::time_point DesktopEpoch();

} // namespace platform::mm
