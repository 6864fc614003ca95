#include "platform/Launcher.h"

#include "kernel/Desktop.h"
#include "kernel/EndSignals.h"
#include "display/DisplaySession.h"
#include "kernel/SessionClaim.h"
#include "kernel/SessionSocket.h"
#include "kernel/strings/AnsiUnicode.h"
#include "platform/Drives.h"
#include "user/SessionEnd.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

namespace {

// Starts the first program, lets later ones join over the session socket, and waits until every
// program has ended, ending the session when the display's window closes or a signal asks. `accepting`
// is read and written only holding the CPU, so no later launch starts a program once the desktop has
// seen none left; it outlives the call, as the socket does.
int RunPrograms(Desktop& desktop, SessionSocket& socket, bool listen, bool& accepting, const std::string& commandLine,
    const char* moduleName)
{
    // Caught from the start: a Ctrl-C while the first program starts ends it as at any other time.
    EndSignals signals;
    signals.Watch([&desktop] {
        desktop.ScheduleInterrupt(desktop.Clock().NowMs(), [&desktop] { RequestSessionEnd(desktop); });
    });
    if (listen) {
        listen = socket.Listen([&desktop, &accepting](const std::string& line) {
            desktop.AttachCurrentThread("REMOTE");
            SessionSocket::Answer answer = SessionSocket::Answer::Ending;
            if (accepting && !desktop.Terminating())
                answer = WinExec(line.c_str(), SW_SHOWNORMAL) < 32 ? SessionSocket::Answer::NotStarted
                                                                   : SessionSocket::Answer::Started;
            desktop.DetachCurrentThread();
            return answer;
        });
    }
    if (!listen)
        std::fprintf(stderr, "note: programs started later will not join this desktop\n");
    int exitCode = 0;
    UINT result = WinExec(commandLine.c_str(), SW_SHOWNORMAL);
    if (result < 32) {
        std::fprintf(stderr, "Cannot start %s (error %u)\n", moduleName, static_cast<unsigned>(result));
        exitCode = 1;
    }
    Task& shell = *CurrentTask();
    while (desktop.HasRunningPrograms()) {
        desktop.WaitUntil(shell, [&] { return !desktop.HasRunningPrograms() || SessionEndRequested(desktop); });
        // A program refused: the next signal asks again.
        if (SessionEndRequested(desktop) && !ServeSessionEnd(desktop))
            signals.Rearm();
    }
    accepting = false;
    return exitCode;
}

// Why a launch that found the user's desktop running did not start its program there.
int JoinRefused(const SessionClaim& claim, const char* moduleName, size_t lineBytes)
{
    switch (claim.outcome) {
    case SessionClaim::Outcome::NotStarted:
        std::fprintf(stderr, "Cannot start %s\n", moduleName);
        break;
    case SessionClaim::Outcome::Busy:
        std::fprintf(stderr, "Cannot start %s: the desktop is busy and did not answer; try again later\n", moduleName);
        break;
    case SessionClaim::Outcome::TooLong:
        std::fprintf(stderr, "Cannot start %s: its command line is %zu bytes long, more than the %zu a program takes\n",
            moduleName, lineBytes, SessionSocket::kMaxCommandLine);
        break;
    case SessionClaim::Outcome::Lead:
    case SessionClaim::Outcome::Joined:
        return 0;
    }
    return 1;
}

} // namespace

// A name relative to the shell's directory is made full too, since a desktop this line is handed to
// may have started in another one.
std::string LaunchCommandLine(const char* moduleName, int argc, char** argv)
{
    std::string line = moduleName;
    for (int i = 1; i < argc; ++i) {
        std::string arg = Utf8ToAnsi(argv[i]).text;
        std::error_code ec;
        if (argv[i][0] != '\0' && std::filesystem::exists(argv[i], ec)) {
            char dos[256];
            if (HostPathToDos(std::filesystem::absolute(argv[i], ec), dos, sizeof dos))
                arg = dos;
        }
        line += " " + arg;
    }
    return line;
}

int LaunchProgram(const char* moduleName, int argc, char** argv)
{
    std::string commandLine = LaunchCommandLine(moduleName, argc, argv);
    SessionClaim claim = ClaimSession(commandLine);
    if (claim.outcome != SessionClaim::Outcome::Lead)
        return JoinRefused(claim, moduleName, commandLine.size());

    char cwd[256];
    std::error_code ec;
    if (HostPathToDos(std::filesystem::current_path(ec), cwd, sizeof cwd))
        (void)SetCurrentDosDirectory(cwd);

    Desktop desktop(DesktopOptions {});
    bool accepting = true;
    SessionSocket socket;
    desktop.AttachCurrentThread("SHELL");
    int exitCode = 0;
    {
        // The screen shows while programs run, and its last picture is taken before they are ended.
        display::DisplaySession display(desktop);
        exitCode = RunPrograms(desktop, socket, claim.lock.has_value(), accepting, commandLine, moduleName);
    }
    desktop.Shutdown();
    desktop.DetachCurrentThread();
    // Only now, with the CPU free, can a launch that waits for it hear that the desktop is ending.
    socket.Stop();
    return exitCode;
}

} // namespace platform
