#pragma once
// The desktop's real-time broker on the system bus, which grants real-time priority to the threads
// of ordinary users' programs within limits it sets.

#include <string>
#include <sys/types.h>

namespace platform {

// Empty when the broker made `thread` (of this process) real-time at `priority`, or at its highest
// if that is lower; otherwise why not.
[[nodiscard]] std::string AskRealTimeBroker(pid_t thread, int priority);

} // namespace platform
