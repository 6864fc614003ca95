#pragma once
// A 16-bit counter that goes round: once past its last value it must not hand out a value that is
// still in use, or a later close or kill would reach what an earlier open still holds.

#include "platform/Types.h"

namespace platform {

// The next value of [first, last] from `next` on that `inUse` rejects not, going round after `last`;
// 0 when all are in use. `next` starts at `first`.
template <class InUse>
[[nodiscard]] WORD NextFreeValue(WORD& next, InUse inUse, WORD first = 1, WORD last = 0xFFFF)
{
    for (unsigned tries = 0; tries <= unsigned(last - first); ++tries) {
        const WORD candidate = next;
        next = candidate == last ? first : static_cast<WORD>(candidate + 1);
        if (!inUse(candidate))
            return candidate;
    }
    return 0;
}

} // namespace platform
