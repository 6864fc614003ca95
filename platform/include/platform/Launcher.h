#pragma once
// What a program's executable does: hand its command line to the user's running desktop, or start a
// desktop with the program as its first task and run it until every program has ended.

namespace platform {

int LaunchProgram(const char* moduleName, int argc, char** argv);

} // namespace platform
