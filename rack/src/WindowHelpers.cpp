/*
 * Sends one message to the direct children of a window, either to all of them or until one answers
 * with nonzero. The next sibling is looked up after a child has answered, so a handler must not
 * destroy its own window.
 */
#include "rack/WindowHelpers.h"

#include "platform/Windows.h"

LRESULT BroadcastToChildren(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessage(child, msg, wParam, lParam);
    return 0;
}

HWND SendToChildrenUntil(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (SendMessage(child, msg, wParam, lParam))
            return child;
    return HWND();
}
