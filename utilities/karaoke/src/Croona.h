#pragma once
// The karaoke switch's program-wide state.

#include "platform/Mixer.h"

namespace croona {

constexpr UINT MIXMSG_KARAOKEON = 0x400A;
constexpr UINT MIXMSG_KARAOKEOFF = 0x400B;

struct Program {
    HINSTANCE instance;
    HWND mainWindow;
    HMIXER mixer;
    MIXERCAPS caps {};
    UINT last = 0; // 0 karaoke on, 1 off
    UINT onTop = 0;
};
extern Program g_program;

// The switch dialog (dialog 15) and the about box.
BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGABOUTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
bool RegisterKaraokeDialogClass(HINSTANCE instance);
void ReadSettings();
void ApplyAlwaysOnTop(HWND window, bool on);

} // namespace croona
