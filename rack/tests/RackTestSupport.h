#pragma once
// What the rack tests share: the RACKTEST module that stands for a rack program's resources, a
// loop that handles the test task's waiting messages, and where screenshots go.

#include "platform/Messages.h"
#include "platform/Tasks.h"

#include <filesystem>
#include <string>

namespace rack::testing {

// Loads the control library with its painters bound, and RACKTEST as the program instance.
HINSTANCE LoadRackTestModule();

// Handles every message waiting for the test's task.
void PumpMessages();

// Screenshots go to the build folder's "screenshots", beside the folder of the test program.
std::string ScreenshotPath(const std::string& name);

} // namespace rack::testing
