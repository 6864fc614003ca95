#pragma once
// The play lists' strings in list boxes: counted, selected, read into item buffers and inserted.

#include "PlayListBase.h"

namespace listbox {

// The end marker alone, selected.
void MakeEmpty(HWND list);
int CountOf(HWND list);
int SelectionOf(HWND list);
// The entry's text, or empty when it is missing or does not fit an item buffer.
void TextOf(HWND list, int index, char (&out)[kItemTextSize]);
void Insert(HWND list, int index, LPCSTR text);

} // namespace listbox
