#pragma once
// The common look of the rack's panels and dialogs, for their WM_ERASEBKGND: the button face, a
// raised bevel round the client area and a sunken frame round certain controls. Both answer 1.

#include "platform/Types.h"

// Frames buttons of the control library, edits, lists, scroll bars and combo boxes, and bordered
// statics, numeric fields and embossed labels.
BOOL PaintDialogBackground(HWND hwnd, HDC dc);
// The mixer program's look: frames every control but frames, switches, bitmap sliders, animations
// and borderless statics, numeric fields and embossed labels.
BOOL PaintMixerDialogBackground(HWND hwnd, HDC dc);
