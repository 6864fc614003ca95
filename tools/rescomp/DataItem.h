#pragma once
// One item of RCDATA or of a version VALUE: a string, or a number laid out as a word, or as a
// dword when it was written with an L suffix.

#include "ByteWriter.h"
#include "TokenCursor.h"

namespace rescomp {

enum class StringEnd {
    AsWritten, // raw data keeps exactly the characters written
    Nul, // a version string ends with one NUL, added unless the script wrote \0 last
};

[[nodiscard]] bool ParseDataItem(TokenCursor& cursor, ByteWriter& out, StringEnd stringEnd);

} // namespace rescomp
