#pragma once
// The ten places where a slave engine's answers to waiting commands arrive: a free slot holds
// RAKR_ASYNC2, a waiting one RAKR_PENDING, anything else is a result not yet collected. A slot is
// as wide as a message parameter, since a result may be a pointer to a path.

#include "protocol/SlaveProtocol.h"

#include <array>
#include <cstdint>

inline constexpr LPARAM kSlotFree = static_cast<LPARAM>(RAKR_ASYNC2);
inline constexpr LPARAM kSlotPending = static_cast<LPARAM>(RAKR_PENDING);

class ReplySlots {
public:
    static constexpr uint16_t kCount = 10;

    ReplySlots() { slots.fill(kSlotFree); }

    // The first free slot, or -1.
    int FirstFree() const
    {
        for (int i = 0; i < kCount; ++i) {
            if (slots[static_cast<size_t>(i)] == kSlotFree)
                return i;
        }
        return -1;
    }
    LPARAM& operator[](int slot) { return slots[static_cast<size_t>(slot)]; }
    LPARAM operator[](int slot) const { return slots[static_cast<size_t>(slot)]; }
    void Free(int slot) { slots[static_cast<size_t>(slot)] = kSlotFree; }

    std::array<LPARAM, kCount> slots;
    uint16_t count = kCount;
    uint16_t mode = RAKM_SYNC;
};
