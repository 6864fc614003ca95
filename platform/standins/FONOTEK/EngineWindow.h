#pragma once
// The engine's own window, which the master's Edit shows: the file the engine holds, named in full,
// and a button that saves a take under a name.

#include "platform/Types.h"

namespace fonotek {

inline constexpr int IDC_FONOTEK_FILE = 100;
inline constexpr int IDC_FONOTEK_SAVEAS = 101;

// Fills a new window with its controls.
void AddFileControls(HWND window);
// Names the file; Save As is offered only when `canSave`.
void ShowFileName(HWND window, LPCSTR name, bool canSave);
// WM_CTLCOLOR: the controls' texts stand on the window's grey.
HBRUSH ControlBackground(HDC dc);

} // namespace fonotek
