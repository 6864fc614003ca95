/*
 * Turns a step or a key into a new value within a range, without touching any window. `NumericKey`
 * only says what a key asks for; the caller then passes a step to `StepWithin` or a set to
 * `ClampWithin`. The remembered value comes from the library state unchecked, so a set must be
 * clamped before it is stored.
 */
#include "NumericValue.h"

#include "LibraryState.h"

#include "platform/Resources.h"

#include <algorithm>

namespace fadro {

Stepped StepWithin(LONG value, int delta, LONG min, LONG max, bool wrap)
{
    const int64_t sum = static_cast<int64_t>(value) + delta;
    // Wrapping lands exactly on the other end and drops the excess: in 0 to 100, 95 plus 10 gives
    // 0, not 5.
    if (sum < min)
        return wrap ? Stepped { max, true } : Stepped { min, false };
    if (sum > max)
        return wrap ? Stepped { min, true } : Stepped { max, false };
    return Stepped { static_cast<LONG>(sum), false };
}

LONG ClampWithin(int64_t value, LONG min, LONG max)
{
    // `std::clamp` needs ordered bounds; if the maximum lies below the minimum, the result is the
    // minimum.
    return static_cast<LONG>(std::clamp<int64_t>(value, min, std::max(min, max)));
}

KeyAction NumericKey(WPARAM key, bool control, int page, LONG min, LONG max)
{
    using Kind = KeyAction::Kind;
    switch (key) {
    case VK_PRIOR:
    case VK_DIVIDE:
        return { Kind::Step, -page };
    case VK_NEXT:
    case VK_MULTIPLY:
        return { Kind::Step, page };
    case VK_HOME:
        return { Kind::Set, min };
    case VK_END:
        return { Kind::Set, max };
    case VK_ESCAPE:
    case VK_INSERT:
        return { Kind::Set, Library().rememberedValue };
    case VK_ADD:
        return control ? KeyAction { Kind::Set, max } : KeyAction { Kind::Step, 1 };
    case VK_SUBTRACT:
        return control ? KeyAction { Kind::Set, min } : KeyAction { Kind::Step, -1 };
    default:
        return {};
    }
}

} // namespace fadro
