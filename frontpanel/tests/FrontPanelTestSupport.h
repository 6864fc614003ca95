#pragma once
// What the front panel's tests share: starting BRISANTA on the test desktop and finding its
// windows.

#include "platform/Messages.h"

#include <string>
#include <vector>

namespace frontpanel::testing {

// The running front panel's frame, or 0.
HWND FindFrame();
// A unit's panel inside the frame by its template's size and place: the n-th child from the top.
HWND PanelAt(HWND frame, int index);

// The identifiers of a dialog's "3DFrame" controls, in child order.
std::vector<int> FrameIds(HWND dialog);

// Writes a DOS file through the drive mapping (a test failure when it cannot).
void PutFile(LPCSTR path, const std::string& bytes);
// A DOS file's bytes; "(missing)" when it cannot be opened.
std::string FileBytes(LPCSTR path);

} // namespace frontpanel::testing
