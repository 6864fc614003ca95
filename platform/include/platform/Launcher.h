#pragma once
// What a program's executable does: hand its command line to the user's running desktop, or start a
// desktop with the program as its first task and run it until every program has ended.

#include <string>

namespace platform {

// The command line a program is started with: the module name, then each argument in the ANSI set,
// an argument that names an existing host file or folder in its full DOS form.
[[nodiscard]] std::string LaunchCommandLine(const char* moduleName, int argc, char** argv);

int LaunchProgram(const char* moduleName, int argc, char** argv);

} // namespace platform
