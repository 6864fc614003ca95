#pragma once
// Case and character classes of the ANSI set (Windows-1252), one byte per character.

#include <cstdint>

namespace platform {

[[nodiscard]] uint8_t AnsiToUpperChar(uint8_t character);
[[nodiscard]] uint8_t AnsiToLowerChar(uint8_t character);
[[nodiscard]] bool IsAnsiAlpha(uint8_t character);
[[nodiscard]] bool IsAnsiUpper(uint8_t character);
[[nodiscard]] bool IsAnsiLower(uint8_t character);

} // namespace platform
