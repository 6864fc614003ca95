#pragma once
// The sequencer's dialog kit: its panes and dialogs built from DIALOG templates (pixel coordinates,
// 0x8000 for the default) as plain system dialogs, with the controls created by the kit and
// WM_INITDIALOG sent by it once they all exist.

#include "platform/Dialogs.h"

#include <cstdint>
#include <span>

// Registers nothing: the panes are system dialogs.
BOOL InitDialogKit();

// 0 when the template is missing or malformed or the window cannot be made. A control that cannot
// be made leaves the dialog without WM_INITDIALOG.
HWND BuildDialogFromTemplate(HINSTANCE instance, std::span<const uint8_t> dialogTemplate, HWND owner, DLGPROC proc);
HWND CreateSequencerDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
// -1 when the dialog could not be made.
int RunSequencerDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
