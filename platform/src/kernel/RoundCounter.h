#pragma once
// A 16-bit counter that goes round: once past 0xFFFF it must not hand out 0, nor a value that is
// still in use, or a later close or kill would reach what an earlier open still holds.

#include "platform/Types.h"

namespace platform {

// The next value from `next` on that `inUse` rejects not; 0 when all are in use.
template <class InUse>
[[nodiscard]] WORD NextFreeValue(WORD& next, InUse inUse)
{
    for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
        const WORD candidate = next;
        next = candidate == 0xFFFF ? WORD(1) : static_cast<WORD>(candidate + 1);
        if (candidate && !inUse(candidate))
            return candidate;
    }
    return 0;
}

} // namespace platform
