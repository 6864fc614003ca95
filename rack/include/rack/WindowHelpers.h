#pragma once
// Messages to a window's children: its first child and that child's siblings, no grandchildren.

#include "platform/Messages.h"

// Sends to every child; answers 0.
LRESULT BroadcastToChildren(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends until a child answers nonzero and returns that child; 0 when none did.
HWND SendToChildrenUntil(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
