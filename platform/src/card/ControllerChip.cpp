/*
 * Simulates the configuration registers of a sound controller and the codec behind it, one port
 * access at a time. Writing the variant's unlock byte to the index port opens the configuration
 * registers for exactly one access, read or write, and the next access needs a new unlock. One
 * configuration register decides whether the codec answers and at which base; its index port then
 * selects the register that its data port reaches. Callers should ask Claims first, because In and
 * Out treat any other port as the codec's data port while the codec is enabled.
 */
#include "card/ControllerChip.h"

#include "kernel/Desktop.h"

namespace platform::card {

namespace {

// What register 3 holds besides the variant's answer.
constexpr uint8_t kIdentityHighBits = 0xA0;
// What a read gives when nothing answers: all bits set, as for a locked configuration register.
constexpr int kOpenBus = 0xFF;

} // namespace

ControllerChip& ControllerChip::Get()
{
    static ControllerChip chip;
    uint64_t serial = Desktop::Running().Serial();
    // A new desktop has another serial, so what one desktop wrote, unlocked or logged does not
    // carry over to the next.
    if (chip.m_desktopSerial != serial) {
        chip.Pose(testing::ControllerVariant::First, quanz::kCodecEnabled);
        chip.m_desktopSerial = serial;
    }
    return chip;
}

void ControllerChip::Pose(testing::ControllerVariant variant, uint8_t codecRegister)
{
    m_variant = variant;
    m_config = {};
    m_config[quanz::kCodecRegister] = codecRegister;
    // An absent chip gets the first variant's answer too, but it can never be read, since no byte
    // unlocks that chip.
    uint8_t answer = variant == testing::ControllerVariant::Second ? quanz::kAnswerSecond : quanz::kAnswerFirst;
    m_config[quanz::kIdentityRegister] = kIdentityHighBits | answer;
    m_codec = {};
    m_codecIndex = 0;
    m_unlocked = false;
    m_masked = false;
    m_accesses.clear();
}

std::optional<uint8_t> ControllerChip::Unlock() const
{
    switch (m_variant) {
    case testing::ControllerVariant::First:
        return quanz::kUnlockFirst;
    case testing::ControllerVariant::Second:
        return quanz::kUnlockSecond;
    case testing::ControllerVariant::Absent:
        return std::nullopt;
    }
    return std::nullopt;
}

// Worked out from the register at each access, so a configuration write moves or disables the
// codec at once. The two base bits are masked with 3 to stay within the table's four entries.
std::optional<unsigned> ControllerChip::CodecBase() const
{
    uint8_t reg = m_config[quanz::kCodecRegister];
    if (!Unlock() || !(reg & quanz::kCodecEnabled))
        return std::nullopt;
    return quanz::kCodecBases[(reg >> quanz::kCodecBaseShift) & 3];
}

// The configuration ports are claimed even when the chip is absent: reads there give 0xFF and are
// still logged.
bool ControllerChip::Claims(unsigned port) const
{
    if (port >= quanz::kConfigPort && port < quanz::kConfigPort + quanz::kConfigRegisters)
        return true;
    auto base = CodecBase();
    return base && (port == *base + quanz::kCodecIndexOffset || port == *base + quanz::kCodecDataOffset);
}

int ControllerChip::In(unsigned port)
{
    int value = kOpenBus;
    if (port >= quanz::kConfigPort && port < quanz::kConfigPort + quanz::kConfigRegisters) {
        if (m_unlocked)
            value = m_config[port - quanz::kConfigPort];
        // Any read of a configuration port closes the lock again; codec accesses leave it as it
        // was.
        m_unlocked = false;
    } else if (auto base = CodecBase()) {
        value = port == *base + quanz::kCodecIndexOffset ? m_codecIndex : m_codec[m_codecIndex];
    }
    m_accesses.push_back({ port, value, false, m_masked });
    return value;
}

void ControllerChip::Out(unsigned port, int value)
{
    auto byte = static_cast<uint8_t>(value);
    m_accesses.push_back({ port, byte, true, m_masked });
    if (port >= quanz::kConfigPort && port < quanz::kConfigPort + quanz::kConfigRegisters) {
        // The index port is register 3's port too: right after an unlock a write there sets it.
        if (m_unlocked) {
            m_config[port - quanz::kConfigPort] = byte;
            m_unlocked = false;
        } else if (port == quanz::kIndexPort) {
            // A wrong byte leaves the chip locked. For an absent chip Unlock is empty, which
            // equals no byte.
            m_unlocked = Unlock() == byte;
        }
        return;
    }
    if (auto base = CodecBase()) {
        // Only five bits count: 0x25 selects register 5, which keeps the index within the 32 codec
        // registers.
        if (port == *base + quanz::kCodecIndexOffset)
            m_codecIndex = byte & 0x1F;
        else
            m_codec[m_codecIndex] = byte;
    }
}

} // namespace platform::card

namespace platform::testing {

void UseSoundController(ControllerVariant variant, uint8_t codecRegister)
{
    card::ControllerChip::Get().Pose(variant, codecRegister);
}

const std::vector<ControllerAccess>& ControllerAccesses()
{
    return card::ControllerChip::Get().Accesses();
}

void ClearControllerAccesses()
{
    card::ControllerChip::Get().ClearAccesses();
}

uint8_t CodecRegister(int index)
{
    return card::ControllerChip::Get().Codec(index);
}

} // namespace platform::testing
