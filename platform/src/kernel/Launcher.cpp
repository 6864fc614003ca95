#include "platform/Launcher.h"

#include "kernel/Desktop.h"
#include "display/DisplaySession.h"
#include "kernel/SessionSocket.h"
#include "platform/Drives.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

namespace {

// Arguments naming files the user can see become their full DOS form, as the programs expect; a
// name relative to the shell's directory too, since a desktop this line is handed to may have
// started in another one.
std::string CommandLine(const char* moduleName, int argc, char** argv)
{
    std::string line = moduleName;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::error_code ec;
        if (!arg.empty() && std::filesystem::exists(arg, ec)) {
            char dos[256];
            if (HostPathToDos(std::filesystem::absolute(arg, ec), dos, sizeof dos))
                arg = dos;
        }
        line += " " + arg;
    }
    return line;
}

// Starts the first program, lets later ones join over the session socket, and waits until every
// program has ended.
int RunPrograms(Desktop& desktop, const std::string& commandLine, const char* moduleName)
{
    UINT result = WinExec(commandLine.c_str(), SW_SHOWNORMAL);
    if (result < 32) {
        std::fprintf(stderr, "Cannot start %s (error %u)\n", moduleName, static_cast<unsigned>(result));
        return 1;
    }
    SessionSocket socket;
    bool listening = socket.Listen([&desktop](const std::string& line) {
        desktop.AttachCurrentThread("REMOTE");
        if (WinExec(line.c_str(), SW_SHOWNORMAL) < 32)
            std::fprintf(stderr, "Cannot start %s\n", line.c_str());
        desktop.DetachCurrentThread();
    });
    if (!listening)
        std::fprintf(stderr, "note: programs started later will not join this desktop\n");
    Task& shell = *CurrentTask();
    desktop.WaitUntil(shell, [&] { return !desktop.HasRunningPrograms(); });
    socket.Stop();
    return 0;
}

} // namespace

int LaunchProgram(const char* moduleName, int argc, char** argv)
{
    std::string commandLine = CommandLine(moduleName, argc, argv);
    if (SessionSocket::HandOver(commandLine))
        return 0;

    char cwd[256];
    std::error_code ec;
    if (HostPathToDos(std::filesystem::current_path(ec), cwd, sizeof cwd))
        (void)SetCurrentDosDirectory(cwd);

    Desktop desktop(DesktopOptions {});
    desktop.AttachCurrentThread("SHELL");
    int exitCode = 0;
    {
        // The screen shows while programs run, and its last picture is taken before they are ended.
        display::DisplaySession display(desktop);
        exitCode = RunPrograms(desktop, commandLine, moduleName);
    }
    desktop.Shutdown();
    desktop.DetachCurrentThread();
    return exitCode;
}

} // namespace platform
