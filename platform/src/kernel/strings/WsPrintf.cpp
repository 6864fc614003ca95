/*
 * Formats text in the printf manner into a buffer whose size is taken to be kMaxFormattedChars.
 * wvsprintf walks the format, ParseSpec reads the flags, width and precision after a '%', and the
 * conversion letter decides how the argument is fetched. Numbers pass through EmitNumber, and
 * EmitField pads both numbers and text. All output ends in BoundedOutput, which cuts it at the
 * limit and adds the NUL in Finish.
 */
#include "platform/Strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Collects output, dropping whatever would not leave room for the NUL.
class BoundedOutput {
public:
    explicit BoundedOutput(char* buffer)
        : m_buffer(buffer)
    {
    }

    void Put(char c)
    {
        if (m_length < kMaxFormattedChars - 1)
            m_buffer[m_length++] = c;
    }
    void Repeat(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(c);
    }
    void Write(std::string_view text)
    {
        for (char c : text)
            Put(c);
    }
    // Must come last, since nothing else terminates the buffer. The length returned is that of the
    // text kept, without the NUL.
    int Finish()
    {
        m_buffer[m_length] = '\0';
        return m_length;
    }

private:
    char* m_buffer;
    int m_length = 0;
};

struct ConversionSpec {
    bool leftAlign = false;
    bool zeroPad = false;
    bool alternate = false;
    bool isLong = false;
    int width = 0;
    int precision = -1; // none given
};

// One converted field before padding: a sign or "0x", zeros a precision asks for, the text.
struct Field {
    std::string_view prefix;
    int precisionZeros = 0;
    std::string_view body;
    bool numeric = false;
};

void EmitField(BoundedOutput& out, const ConversionSpec& spec, const Field& field)
{
    int length = static_cast<int>(field.prefix.size() + field.body.size()) + field.precisionZeros;
    int padding = std::max(0, spec.width - length);
    // A precision or left alignment overrides the '0' flag, and text is never padded with zeros.
    bool padWithZeros = field.numeric && spec.zeroPad && !spec.leftAlign && spec.precision < 0;
    if (!spec.leftAlign && !padWithZeros)
        out.Repeat(' ', padding);
    // Spaces go before the prefix but zeros after it, so -42 under "%05d" reads "-0042" and not
    // "00-42".
    out.Write(field.prefix);
    if (padWithZeros)
        out.Repeat('0', padding);
    out.Repeat('0', field.precisionZeros);
    out.Write(field.body);
    if (spec.leftAlign)
        out.Repeat(' ', padding);
}

void EmitNumber(
    BoundedOutput& out, const ConversionSpec& spec, uint32_t magnitude, bool negative, unsigned base, bool upperCase)
{
    const char* digitSet = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    size_t count = 0;
    // Digits are filled in from the end of the array, lowest first. Testing after the first pass
    // gives zero its one digit, and 16 places are enough for a 32-bit value in base 10 or 16.
    do {
        digits[sizeof digits - 1 - count++] = digitSet[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);

    Field field;
    field.numeric = true;
    field.body = std::string_view(digits + sizeof digits - count, count);
    // With "%.5d", 42 has two digits and so gets three zeros in front.
    field.precisionZeros = std::max(0, spec.precision - static_cast<int>(count));
    if (negative)
        field.prefix = "-";
    else if (spec.alternate && base == 16 && field.body != "0")
        field.prefix = upperCase ? "0X" : "0x";
    EmitField(out, spec, field);
}

// Width and precision beyond the output limit change nothing, so they are capped there.
int ParseCount(const char*& p)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        // Capping at every digit, not after the last, keeps a long run of digits from overflowing
        // the int.
        value = std::min(value * 10 + (*p - '0'), kMaxFormattedChars);
        ++p;
    }
    return value;
}

ConversionSpec ParseSpec(const char*& p)
{
    ConversionSpec spec;
    // Flags may come in any order and repeat. A '0' here is a flag, so "%08x" means zero padding
    // and a width of 8.
    for (;; ++p) {
        if (*p == '-')
            spec.leftAlign = true;
        else if (*p == '0')
            spec.zeroPad = true;
        else if (*p == '#')
            spec.alternate = true;
        else
            break;
    }
    spec.width = ParseCount(p);
    if (*p == '.') {
        ++p;
        // A '.' without digits gives precision 0, which differs from none given: "%.s" prints
        // nothing.
        spec.precision = ParseCount(p);
    }
    if (*p == 'l') {
        spec.isLong = true;
        ++p;
    }
    return spec;
}

} // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments)
{
    if (!buffer)
        return 0;
    BoundedOutput out(buffer);
    if (!format)
        return out.Finish();

    va_list args;
    // Arguments are drawn from a copy, so the caller's list is not advanced.
    va_copy(args, arguments);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        ++p;
        ConversionSpec spec = ParseSpec(p);
        char conversion = *p;
        // A format that ends inside a conversion stops here; the unfinished part prints nothing.
        if (conversion == '\0')
            break;
        ++p;
        switch (conversion) {
        case 'd':
        case 'i': {
            // A 16-bit caller pushed only the low word of a plain int.
            int32_t value = spec.isLong ? va_arg(args, int32_t) : static_cast<int16_t>(va_arg(args, int));
            // Negating in unsigned arithmetic also covers the lowest value, -2147483648, whose
            // magnitude does not fit an int32_t.
            uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
            EmitNumber(out, spec, magnitude, value < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            // Without 'l' only the low word counts: 0x12345678 prints as 5678 under "%x" and in
            // full under "%lx".
            uint32_t value = spec.isLong ? va_arg(args, uint32_t) : static_cast<uint16_t>(va_arg(args, unsigned));
            EmitNumber(out, spec, value, false, conversion == 'u' ? 10 : 16, conversion == 'X');
            break;
        }
        case 'c': {
            char character = static_cast<char>(va_arg(args, int));
            EmitField(out, spec, Field { {}, 0, std::string_view(&character, 1), false });
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            if (!text)
                text = "(null)";
            size_t limit
                = spec.precision < 0 ? static_cast<size_t>(kMaxFormattedChars) : static_cast<size_t>(spec.precision);
            // The search for the NUL stops at the limit, so text given with a precision need not
            // be terminated.
            std::string_view body(text, ::strnlen(text, limit));
            EmitField(out, spec, Field { {}, 0, body, false });
            break;
        }
        default:
            // "%%" arrives here and prints one '%'. An unknown letter prints itself and takes no
            // argument.
            out.Put(conversion);
            break;
        }
    }
    va_end(args);
    return out.Finish();
}

int wsprintf(LPSTR buffer, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return length;
}
