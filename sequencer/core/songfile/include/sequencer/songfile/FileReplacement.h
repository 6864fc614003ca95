#pragma once
// Puts a whole new file in the place of an old one so that a failure at any point leaves the old one
// as it was, through the platform's own whole-file replacement.

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// True when the file at the DOS path now holds exactly the bytes. The new file keeps the old one's
// permissions and owner; a symbolic link is followed, so the file it names is replaced. A file the
// user may not write is left as it is.
[[nodiscard]] bool ReplaceFileBytes(LPCSTR dosPath, const std::vector<uint8_t>& bytes);
