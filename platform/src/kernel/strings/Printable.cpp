/*
 * Copies text byte by byte, letting printable ASCII through and spelling other bytes as hex
 * escapes, with '\n' spared on request.
 */
#include "kernel/strings/Printable.h"

#include <cstdio>

namespace platform {

namespace {

    std::string Escaped(std::string_view text, bool keepLineBreaks)
    {
        std::string out;
        out.reserve(text.size());
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte >= 0x20 && byte < 0x7F) || (keepLineBreaks && c == '\n')) {
                out += c;
                continue;
            }
            // Holds exactly a backslash, 'x', two digits and the NUL; the unsigned byte keeps 0xE9
            // at two digits.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
        return out;
    }

} // namespace

std::string Printable(std::string_view text)
{
    return Escaped(text, false);
}

std::string PrintableLines(std::string_view text)
{
    return Escaped(text, true);
}

} // namespace platform
