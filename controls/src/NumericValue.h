#pragma once
// The value arithmetic and the keys that "Num" and "Knob" share: steps that clamp or wrap, and the
// key table with its remembered value. Sums are taken in 64 bits, so no range end overflows.

#include "platform/Messages.h"

#include <cstdint>

namespace fadro {

struct Stepped {
    LONG value;
    bool wrapped;
};

// value + delta, clamped into [min, max] or, with `wrap`, sent to the other end past either one.
Stepped StepWithin(LONG value, int delta, LONG min, LONG max, bool wrap);
LONG ClampWithin(int64_t value, LONG min, LONG max);

struct KeyAction {
    enum class Kind { None, Step, Set } kind = Kind::None;
    int64_t amount = 0; // the delta of a step, the value of a set
};

// What a key does: Page Up and keypad Divide step back a page, Page Down and keypad Multiply on,
// Home and End set the ends, Escape and Insert the remembered value, keypad Add and Subtract step
// by one or, with Ctrl, set the ends.
KeyAction NumericKey(WPARAM key, bool control, int page, LONG min, LONG max);

} // namespace fadro
