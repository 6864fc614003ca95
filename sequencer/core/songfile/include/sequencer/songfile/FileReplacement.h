#pragma once
// Puts a whole new file in the place of an old one so that a failure at any point leaves the old one
// as it was: the bytes go to a temporary file beside it, which replaces it only once written.

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// True when the file at the DOS path now holds exactly the bytes. The new file keeps the old one's
// permissions; a symbolic link is followed, so the file it names is replaced.
[[nodiscard]] bool ReplaceFileBytes(LPCSTR dosPath, const std::vector<uint8_t>& bytes);
