#pragma once
// The sound card's controller chip and its codec as the ports reach them. A configuration register
// n (0 to 3) is read or written at kConfigPort + n right after its unlock value was written to
// kIndexPort; the chip comes in two variants with their own unlock values, told apart by the two
// low bits of register 3. Register 1 with kCodecEnabled set places the codec at one of
// kCodecBases (bits 4 and 5); the codec's registers are reached through its index port (base + 4)
// and data port (base + 5).

#include <cstdint>

namespace platform::quanz {

inline constexpr unsigned kIndexPort = 0xF8F;
inline constexpr unsigned kConfigPort = 0xF8C;
inline constexpr int kConfigRegisters = 4;

inline constexpr uint8_t kUnlockFirst = 0xE2;
inline constexpr uint8_t kUnlockSecond = 0xE3;
inline constexpr uint8_t kAnswerFirst = 0x01;
inline constexpr uint8_t kAnswerSecond = 0x02;
inline constexpr uint8_t kAnswerMask = 0x03;
inline constexpr int kIdentityRegister = 3;

inline constexpr int kCodecRegister = 1;
inline constexpr uint8_t kCodecEnabled = 0x80;
inline constexpr int kCodecBaseShift = 4;
inline constexpr unsigned kCodecBases[4] = { 0x530, 0xE80, 0xF40, 0x604 };
inline constexpr unsigned kCodecIndexOffset = 4;
inline constexpr unsigned kCodecDataOffset = 5;
inline constexpr uint8_t kCodecLoopback = 13; // digital loopback: bit 0 on, bits 2-7 attenuation

} // namespace platform::quanz
