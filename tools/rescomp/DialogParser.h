#pragma once
// Reads the rest of a DIALOG statement (after the name, type and memory options) into the 16-bit
// dialog template:
//   DWORD style, BYTE item count, WORD x, y, cx, cy, menu name, class name, caption,
//   [WORD point size and face name when the style has DS_SETFONT], then per item:
//   WORD x, y, cx, cy, WORD id, DWORD style, class (a byte 0x80..0x85 for BUTTON, EDIT, STATIC,
//   LISTBOX, SCROLLBAR, COMBOBOX, else a string), text (a string, or 0xFF and a WORD), BYTE 0.
// A name is a NUL-terminated string, or 0xFF and a WORD for a number; an absent one a single 0.
//
// Without STYLE a dialog gets WS_POPUP | WS_BORDER | WS_SYSMENU, and WS_CAPTION when it has a
// CAPTION; with STYLE it gets exactly the given style. FONT always adds DS_SETFONT. Controls get
// WS_CHILD | WS_VISIBLE, the default style of their statement, and the style given, ORed in.

#include "ByteWriter.h"
#include "TokenCursor.h"

namespace rescomp {

[[nodiscard]] bool ParseDialog(TokenCursor& cursor, ByteWriter& out);

} // namespace rescomp
