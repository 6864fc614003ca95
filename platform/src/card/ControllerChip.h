#pragma once
// The simulated sound controller chip and its codec behind inp and outp.

#include "platform/testing/VirtualController.h"

#include <array>
#include <optional>

namespace platform::card {

class ControllerChip {
public:
    // The chip of the running desktop, posed afresh for each new desktop.
    static ControllerChip& Get();

    void Pose(testing::ControllerVariant variant, uint8_t codecRegister);
    void SetMasked(bool masked) { m_masked = masked; }

    // Ports the chip or its codec answer; the others are not its business.
    [[nodiscard]] bool Claims(unsigned port) const;
    [[nodiscard]] int In(unsigned port);
    void Out(unsigned port, int value);

    [[nodiscard]] const std::vector<testing::ControllerAccess>& Accesses() const { return m_accesses; }
    void ClearAccesses() { m_accesses.clear(); }
    [[nodiscard]] uint8_t Codec(int index) const { return m_codec[static_cast<size_t>(index) & 0x1F]; }

private:
    [[nodiscard]] std::optional<unsigned> CodecBase() const;
    [[nodiscard]] std::optional<uint8_t> Unlock() const;

    testing::ControllerVariant m_variant = testing::ControllerVariant::First;
    std::array<uint8_t, quanz::kConfigRegisters> m_config {};
    std::array<uint8_t, 32> m_codec {};
    uint8_t m_codecIndex = 0;
    bool m_unlocked = false; // the next configuration access goes through
    bool m_masked = false;
    std::vector<testing::ControllerAccess> m_accesses;
    uint64_t m_desktopSerial = 0;
};

} // namespace platform::card
