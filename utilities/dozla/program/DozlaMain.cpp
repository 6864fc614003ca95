// DOZLA's entry: "/c" runs the setup dialog, "/s" the saver; anything else ends it at once.

#include "Dozla.h"
#include "platform/Input.h"
#include "platform/Tasks.h"

QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int)
{
    using namespace dozla;
    // A second copy leaves before it touches any state.
    if (previous)
        return 0;
    g_program = Program {};
    g_program.instance = instance;
    // Taken before this program makes a window of its own, so it is the window that was active at
    // the start; the setup dialog is handed it.
    g_program.activeAtStart = GetActiveWindow();
    switch (ParseSaverCommand(commandLine)) {
    case SaverCommand::Setup:
        RunSetupDialog(g_program.activeAtStart);
        return 0;
    case SaverCommand::Run:
        // The window comes first: if it cannot be made, neither the chained saver nor the music is
        // started.
        if (!CreateSaverWindow())
            return 0;
        StartChainedSaver();
        StartMusic();
        RunSaverLoop();
        return 0;
    case SaverCommand::None:
        return 0;
    }
    return 0;
}

QOR_EXPORTS({ 1, "MYWNDPROC", reinterpret_cast<const void*>(&dozla::MYWNDPROC) },
    { 2, "SUBPROC", reinterpret_cast<const void*>(&dozla::SUBPROC) },
    { 3, "DLGPROC", reinterpret_cast<const void*>(&dozla::DLGPROC) });
