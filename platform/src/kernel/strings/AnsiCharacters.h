#pragma once
// Case and character classes of the ANSI set (Windows-1252), one byte per character.

#include <cstdint>
#include <string_view>

namespace platform {

[[nodiscard]] uint8_t AnsiToUpperChar(uint8_t character);
[[nodiscard]] uint8_t AnsiToLowerChar(uint8_t character);
[[nodiscard]] bool IsAnsiAlpha(uint8_t character);
[[nodiscard]] bool IsAnsiUpper(uint8_t character);
[[nodiscard]] bool IsAnsiLower(uint8_t character);

// Equal but for the case of letters, accented ones included (as DOS names are matched here).
[[nodiscard]] bool EqualIgnoringAnsiCase(std::string_view a, std::string_view b);
// A DOS wildcard match, the case of letters ignored likewise: '?' is one character, '*' any run.
[[nodiscard]] bool MatchesWildcardIgnoringAnsiCase(std::string_view pattern, std::string_view name);

} // namespace platform
