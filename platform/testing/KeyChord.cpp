/*
 * Presses the keys 10 ms apart in the order given, then releases them in reverse, so modifiers
 * listed first stay held around the last key.
 */
#include "platform/testing/KeyChord.h"

namespace platform::testing {

void TypeChord(TestDesktop& desktop, const std::vector<UINT>& keys)
{
    uint64_t at = desktop.ElapsedMs();
    for (UINT key : keys)
        desktop.Key(at += 10, key, true);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        desktop.Key(at += 10, *it, false);
    desktop.RunUntil([] { return false; }, at + 20);
}

} // namespace platform::testing
