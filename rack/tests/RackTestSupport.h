#pragma once
// What the rack tests share: the RACKTEST module that stands for a rack program's resources, a
// loop that handles the test task's waiting messages, and where screenshots go.

#include "platform/Messages.h"
#include "platform/Tasks.h"
#include "platform/testing/Screenshots.h"

#include <string>

namespace rack::testing {

// Loads the control library with its painters bound, and RACKTEST as the program instance.
HINSTANCE LoadRackTestModule();

// Handles every message waiting for the test's task.
void PumpMessages();

using platform::testing::ScreenshotPath;

} // namespace rack::testing
