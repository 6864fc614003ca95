/*
 * Scans a line from left to right, and the first character of each token decides which routine
 * reads it. The routines share the position: each starts on its token's first character and, on
 * success, leaves it just past the last. Nothing is carried from one line to the next, so a token
 * cannot span lines.
 */
#include "ScriptLexer.h"

#include <cstdint>

namespace rescomp {

namespace {

    bool IsNameStart(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    bool IsNameChar(char c)
    {
        return IsNameStart(c) || (c >= '0' && c <= '9');
    }

    // Knows digits up to 15 whatever the base; callers compare the result with their base and
    // treat -1 as the end of the digits.
    int DigitValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    std::string DescribeCharacter(char c)
    {
        // The unsigned value keeps bytes from 0x80 up out of the printable range and makes the
        // shift below a valid index where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7F)
            return std::string("'") + c + "'";
        static constexpr char kHex[] = "0123456789ABCDEF";
        return std::string("0x") + kHex[byte >> 4] + kHex[byte & 0xF];
    }

    bool LexNumber(std::string_view line, size_t& pos, Token& token, std::string& error)
    {
        unsigned base = 10;
        // Only 0x selects another base. A leading zero does not mean octal, so 010 is ten.
        if (line[pos] == '0' && pos + 1 < line.size() && (line[pos + 1] == 'x' || line[pos + 1] == 'X')) {
            base = 16;
            pos += 2;
        }
        const size_t digitsStart = pos;
        uint64_t value = 0;
        while (pos < line.size()) {
            const int digit = DigitValue(line[pos]);
            if (digit < 0 || static_cast<unsigned>(digit) >= base)
                break;
            value = value * base + static_cast<unsigned>(digit);
            // Tested after each digit, while the 64-bit value cannot have overflowed: at most
            // 0xFFFFFFFF * 16 + 15 is reached.
            if (value > 0xFFFFFFFFu) {
                error = "number too large for 32 bits";
                return false;
            }
            ++pos;
        }
        // Only a bare 0x gets here, since a decimal number starts on a digit.
        if (pos == digitsStart) {
            error = "hexadecimal number without digits";
            return false;
        }
        // Takes L and U in any number and order. U is dropped, while L is kept in the token
        // because it affects the size of laid-out data.
        while (pos < line.size() && (line[pos] == 'L' || line[pos] == 'l' || line[pos] == 'U' || line[pos] == 'u')) {
            if (line[pos] == 'L' || line[pos] == 'l')
                token.isLong = true;
            ++pos;
        }
        // Keeps 12ab from being read as the number 12 and the name ab.
        if (pos < line.size() && IsNameChar(line[pos])) {
            error = "malformed number";
            return false;
        }
        token.kind = TokenKind::Number;
        token.value = static_cast<uint32_t>(value);
        return true;
    }

    // Reads up to maxDigits digits of the base at pos; at least one must be there.
    bool ReadEscapeDigits(std::string_view line, size_t& pos, unsigned base, int maxDigits, unsigned& value)
    {
        value = 0;
        int count = 0;
        while (count < maxDigits && pos < line.size()) {
            const int digit = DigitValue(line[pos]);
            if (digit < 0 || static_cast<unsigned>(digit) >= base)
                break;
            value = value * base + static_cast<unsigned>(digit);
            ++pos;
            ++count;
        }
        return count > 0;
    }

    // Must be called with pos on the opening quote. The text receives bytes after escapes, and may
    // hold NUL bytes from \0.
    bool LexString(std::string_view line, size_t& pos, Token& token, std::string& error)
    {
        token.kind = TokenKind::String;
        ++pos; // opening quote
        while (true) {
            if (pos >= line.size()) {
                error = "string not closed on its line";
                return false;
            }
            const char c = line[pos++];
            if (c == '"') {
                // The doubled quote is checked before the string is closed, so "a""b" is one
                // string, a"b, and not two.
                if (pos < line.size() && line[pos] == '"') { // "" stands for one quote
                    token.text.push_back('"');
                    ++pos;
                    continue;
                }
                return true;
            }
            if (c != '\\') {
                token.text.push_back(c);
                continue;
            }
            if (pos >= line.size()) {
                error = "string not closed on its line";
                return false;
            }
            const char e = line[pos++];
            unsigned value = 0;
            switch (e) {
            case 'n':
                token.text.push_back('\n');
                break;
            case 't':
                token.text.push_back('\t');
                break;
            case 'r':
                token.text.push_back('\r');
                break;
            case 'a':
                token.text.push_back('\a');
                break;
            case '\\':
            case '"':
            case '\'':
                token.text.push_back(e);
                break;
            case 'x':
            case 'X':
                // At most two digits are taken, so \x41B gives the letter A followed by a plain B.
                if (!ReadEscapeDigits(line, pos, 16, 2, value)) {
                    error = "\\x escape without hexadecimal digits";
                    return false;
                }
                token.text.push_back(static_cast<char>(value));
                break;
            default:
                if (e >= '0' && e <= '7') {
                    // Steps back so that the digit already read counts as the first of up to
                    // three: \101 gives 65. At least that digit is present, so the result can be
                    // ignored.
                    --pos;
                    (void)ReadEscapeDigits(line, pos, 8, 3, value);
                    // Three octal digits reach 511, so the value is cut to its low byte: \777
                    // gives 0xFF.
                    token.text.push_back(static_cast<char>(value & 0xFF));
                    break;
                }
                error = std::string("unknown escape \\") + e + " in string";
                return false;
            }
        }
    }

} // namespace

// All tokens of the line get the same location. Tokens found before an error stay in out, so a
// caller must go by the return value and not by what was appended.
bool ScriptLexer::LexLine(
    std::string_view line, const SourceLocation& where, std::vector<Token>& out, std::string& error)
{
    size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            ++pos;
            continue;
        }
        Token token;
        token.where = where;
        if (IsNameStart(c)) {
            const size_t start = pos;
            while (pos < line.size() && IsNameChar(line[pos]))
                ++pos;
            token.kind = TokenKind::Identifier;
            token.text = std::string(line.substr(start, pos - start));
        } else if (c >= '0' && c <= '9') {
            if (!LexNumber(line, pos, token, error))
                return false;
        } else if (c == '"') {
            if (!LexString(line, pos, token, error))
                return false;
        } else if (static_cast<unsigned char>(c) < 0x80 && c > ' ' && c != '\'' && c != '`') {
            // Punctuation is not combined, so an operator of two characters such as && arrives as
            // two tokens.
            token.kind = TokenKind::Punct;
            token.text = std::string(1, c);
            ++pos;
        } else {
            // Single quotes, backquotes, control characters and bytes from 0x80 up end here.
            // Inside a string they are accepted.
            error = "unexpected character " + DescribeCharacter(c);
            return false;
        }
        out.push_back(std::move(token));
    }
    return true;
}

} // namespace rescomp
