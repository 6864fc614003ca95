#pragma once
// The ANSI set (Windows-1252) against Unicode, for text crossing between the programs, which speak
// ANSI, and the host, which speaks UTF-8: file names, command lines, typed text and glyphs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The code point of an ANSI character; the five bytes the set leaves unassigned stand for themselves.
[[nodiscard]] uint32_t AnsiToUnicode(uint8_t character);

// The ANSI character of a code point, when the set has one (the inverse of AnsiToUnicode).
[[nodiscard]] std::optional<uint8_t> UnicodeToAnsi(uint32_t code);

// Takes one character off the front of UTF-8 text. Where the text is not UTF-8 (a stray or cut
// sequence, an overlong form, a surrogate), one byte is taken and the answer is nullopt; nullopt
// too for empty text.
[[nodiscard]] std::optional<uint32_t> TakeUtf8(std::string_view& utf8);

[[nodiscard]] std::string AnsiToUtf8(std::string_view ansi);

struct AnsiText {
    std::string text;
    bool exact = true; // false when a '?' stands for something the set cannot spell
};

// Each character the set cannot spell, and each byte that is not UTF-8, becomes '?'.
[[nodiscard]] AnsiText Utf8ToAnsi(std::string_view utf8);

} // namespace platform
