/*
 * Plain calls on a list box through SendMessage, with no state kept here, so the results depend on
 * the window's contents at that moment.
 */
#include "ListBoxItems.h"

#include "platform/Controls.h"
#include "platform/Windows.h"

namespace listbox {

void MakeEmpty(HWND list)
{
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    SendMessage(list, LB_SETCURSEL, 0, 0);
}

int CountOf(HWND list)
{
    return static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
}

int SelectionOf(HWND list)
{
    return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
}

void TextOf(HWND list, int index, char (&out)[kItemTextSize])
{
    out[0] = '\0';
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // Errors come back negative. The length leaves out the terminator, so 145 bytes is the longest
    // text that fits the 146-byte buffer.
    if (length < 0 || length >= kItemTextSize)
        return;
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(out));
}

void Insert(HWND list, int index, LPCSTR text)
{
    SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
}

} // namespace listbox
