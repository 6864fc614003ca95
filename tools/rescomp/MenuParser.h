#pragma once
// Reads the body of a MENU statement into the 16-bit menu template: a header of two zero WORDs,
// then the items in order. A pop-up is WORD flags (MF_POPUP and its options) and its text, followed
// by its own items; a command is WORD flags, WORD id and its text; MENUITEM SEPARATOR is flags 0,
// id 0 and an empty text. The last item of each level carries MF_END.

#include "ByteWriter.h"
#include "TokenCursor.h"

namespace rescomp {

[[nodiscard]] bool ParseMenu(TokenCursor& cursor, ByteWriter& out);

} // namespace rescomp
