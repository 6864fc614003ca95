/*
 * Converts text between the one-byte ANSI set and UTF-8, with Unicode code points as the step
 * between. AnsiToUtf8 looks up each byte and encodes it; Utf8ToAnsi decodes with TakeUtf8 and
 * searches for the matching byte. Both directions share the kHigh table, so a change there keeps
 * them inverse as long as its entries stay distinct.
 */
#include "kernel/strings/AnsiUnicode.h"

#include <array>

namespace platform {

namespace {

    // 0x80-0x9F hold typographic characters in the ANSI set; the unassigned ones map to themselves.
    constexpr std::array<uint16_t, 32> kHigh = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
        0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

    constexpr uint32_t kLastCodePoint = 0x10FFFF;
    constexpr uint32_t kFirstSurrogate = 0xD800;
    constexpr uint32_t kLastSurrogate = 0xDFFF;

    bool IsContinuation(uint8_t byte)
    {
        return (byte & 0xC0) == 0x80;
    }

    void AppendUtf8(std::string& out, uint32_t code)
    {
        // The sign for 0x20AC takes the last branch and becomes E2 82 AC: four bits, then six,
        // then six.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // The ANSI set reaches no further than the Basic Multilingual Plane.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

} // namespace

uint32_t AnsiToUnicode(uint8_t character)
{
    return (character >= 0x80 && character < 0xA0) ? kHigh[character - 0x80] : character;
}

std::optional<uint8_t> UnicodeToAnsi(uint32_t code)
{
    // Codes 0x80 to 0x9F must go through the table: 0x81 is found there as itself, while 0x80 is
    // not and yields nullopt.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<uint8_t>(code);
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == code)
            return static_cast<uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<uint32_t> TakeUtf8(std::string_view& utf8)
{
    if (utf8.empty())
        return std::nullopt;
    const auto lead = static_cast<uint8_t>(utf8.front());
    // This byte goes before any check, so a failure below has consumed exactly one byte and a
    // caller's loop still advances.
    utf8.remove_prefix(1);
    if (lead < 0x80)
        return lead;
    size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || lead > 0xF4 || utf8.size() < extra)
        return std::nullopt;
    // Keeps the payload bits of the lead byte: five with one byte to follow, four with two, three
    // with three.
    uint32_t code = lead & (0x3Fu >> extra);
    for (size_t i = 0; i < extra; ++i) {
        const auto byte = static_cast<uint8_t>(utf8[i]);
        if (!IsContinuation(byte))
            return std::nullopt;
        code = (code << 6) | (byte & 0x3Fu);
    }
    // The smallest code that needs each length. C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    constexpr uint32_t kShortest[] = { 0, 0x80, 0x800, 0x10000 };
    if (code < kShortest[extra] || code > kLastCodePoint || (code >= kFirstSurrogate && code <= kLastSurrogate))
        return std::nullopt;
    utf8.remove_prefix(extra);
    return code;
}

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string utf8;
    utf8.reserve(ansi.size());
    for (char c : ansi)
        AppendUtf8(utf8, AnsiToUnicode(static_cast<uint8_t>(c)));
    return utf8;
}

AnsiText Utf8ToAnsi(std::string_view utf8)
{
    AnsiText ansi;
    ansi.text.reserve(utf8.size());
    while (!utf8.empty()) {
        std::optional<uint32_t> code = TakeUtf8(utf8);
        std::optional<uint8_t> character = code ? UnicodeToAnsi(*code) : std::nullopt;
        // Once false, this stays false for the rest of the text.
        ansi.exact = ansi.exact && character.has_value();
        ansi.text += static_cast<char>(character.value_or('?'));
    }
    return ansi;
}

} // namespace platform
