#pragma once
// The desktop's simulated sound controller chip and codec (platform/SoundController.h): which
// variant it is, where its codec lies, and every access to their ports with the interrupt mask at
// the time. A new desktop starts with the first variant and its codec at the first base.

#include "platform/SoundController.h"

#include <cstdint>
#include <vector>

namespace platform::testing {

enum class ControllerVariant { Absent, First, Second };

struct ControllerAccess {
    unsigned port = 0;
    int value = 0;
    bool write = false;
    bool masked = false; // between _disable and _enable
    bool operator==(const ControllerAccess&) const = default;
};

// Poses the chip afresh: its variant and the power-on value of configuration register 1.
void UseSoundController(ControllerVariant variant, uint8_t codecRegister = quanz::kCodecEnabled);
[[nodiscard]] const std::vector<ControllerAccess>& ControllerAccesses();
void ClearControllerAccesses();
[[nodiscard]] uint8_t CodecRegister(int index);

} // namespace platform::testing
