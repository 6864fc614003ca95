#pragma once
// One 32-bit value behind a small virtual interface; the tempo offset derives from it, and code that
// shows or edits a tempo asks it whether it holds beats per minute and converts through it.

#include <cstdint>

class TempoValue {
public:
    explicit TempoValue(int32_t value = 0)
        : m_value(value)
    {
    }
    virtual ~TempoValue() = default;

    virtual void Set(int32_t value) { m_value = value; }
    [[nodiscard]] virtual int32_t Get() const { return m_value; }
    [[nodiscard]] virtual bool IsBpm() const { return false; }
    // Callable at interrupt time: allocates nothing and calls nothing.
    [[nodiscard]] virtual uint32_t Convert(uint32_t tempo) const { return tempo; }

protected:
    int32_t m_value;
};
