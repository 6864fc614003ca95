#pragma once
// Files dropped on windows: a window that accepts files gets WM_DROPFILES with a drop handle,
// which it reads with DragQueryFile and gives back with DragFinish. Paths arrive in DOS form; a
// file from the host's own folders arrives as its C: or Z: path.

#include "platform/Messages.h"

#include <filesystem>
#include <vector>

// Sets or clears WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// The file at `index` copied into the buffer (at most size - 1 characters); returns the characters
// copied, or with a null buffer the length the path needs. Index 0xFFFF returns the file count.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Where the files were dropped, in the window's client coordinates; TRUE when inside the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

namespace platform {

// Host files dropped at a screen point, by the display or a test: the window there, or its nearest
// ancestor, that accepts files gets WM_DROPFILES posted. False when no window takes them or a path
// has no DOS form.
bool DropHostFiles(POINT screen, const std::vector<std::filesystem::path>& paths);

} // namespace platform
