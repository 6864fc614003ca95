#pragma once
// Reads the body of an ACCELERATORS statement into the 16-bit accelerator table: per entry BYTE
// flags (FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT; 0x80 on the last entry), WORD key, WORD
// command. A key is "a" (that character), "^A" (the control character, 1 for A to 26 for Z) or a
// number; with VIRTKEY it is a virtual key, and a one-letter string means that letter's key.
// SHIFT and CONTROL need VIRTKEY, as a character already says whether they were held.

#include "ByteWriter.h"
#include "TokenCursor.h"

namespace rescomp {

[[nodiscard]] bool ParseAccelerators(TokenCursor& cursor, ByteWriter& out);

} // namespace rescomp
