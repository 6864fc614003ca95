#pragma once
// Reads the rest of a VERSIONINFO statement into the 16-bit version record. Every block is
//   WORD total length, WORD value length, the key as a NUL-terminated ANSI string, zero padding to
//   a 4-byte boundary, the value, padding to 4 bytes, then the child blocks, each on a 4-byte
//   boundary.
// The total length runs to the end of the last child (or of the value) without trailing padding.
// The root is "VS_VERSION_INFO" with the 52-byte VS_FIXEDFILEINFO as its value; VALUE items are
// strings (NUL-terminated when the script did not end them with \0), words, and dwords for
// numbers written with an L suffix.

#include "ByteWriter.h"
#include "TokenCursor.h"

namespace rescomp {

[[nodiscard]] bool ParseVersionInfo(TokenCursor& cursor, ByteWriter& out);

} // namespace rescomp
