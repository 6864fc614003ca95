// TROMVEL, the card mixer: one panel for the sound card's levels in a small frame.

#include "platform/Tasks.h"
#include "tromvel/HotKey.h"
#include "tromvel/MixerApp.h"

QOR_IMPORTS("FADRO", "GAINTAP");

// The command line is not read.
QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    if (!tromvel::BindGaintap(GetModuleHandle("GAINTAP")))
        return 0;
    return tromvel::RunTromvel(instance, commandLine, showCommand);
}

QOR_EXPORTS({ 1, "MixerFrameWndProc", reinterpret_cast<const void*>(&tromvel::MixerFrameWndProc) },
    { 7, "MixerPanelDlgProc", reinterpret_cast<const void*>(&cardmixer::MixerPanelDlgProc) },
    { 8, "HotKeyDlgProc", reinterpret_cast<const void*>(&tromvel::HotKeyDlgProc) });
