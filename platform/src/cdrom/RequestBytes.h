#pragma once
// Device requests as the CD-ROM extensions pass them to a drive's driver: their command codes and
// sizes, and the little-endian fields of requests and control blocks in conventional memory.

#include <cstdint>
#include <span>

namespace platform::cdrom {

inline constexpr uint8_t kIoctlInput = 3;
inline constexpr uint8_t kIoctlOutput = 12;
inline constexpr uint8_t kDeviceOpen = 13;
inline constexpr uint8_t kDeviceClose = 14;
inline constexpr uint8_t kPlayAudio = 0x84;
inline constexpr uint8_t kStopAudio = 0x85;
inline constexpr uint8_t kResumeAudio = 0x88;
inline constexpr size_t kHeaderBytes = 13;
inline constexpr size_t kPlayBytes = 22;
// An IOCTL request's transfer address (offset, then segment) and count.
inline constexpr size_t kTransferAddressAt = 14;
inline constexpr size_t kTransferCountAt = 18;

inline uint32_t Get32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
        | uint32_t(bytes[at + 3]) << 24;
}

inline uint16_t Get16(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline void Put32(std::span<uint8_t> bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void Put16(std::span<uint8_t> bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace platform::cdrom
