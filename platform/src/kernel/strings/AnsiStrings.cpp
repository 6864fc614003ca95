/*
 * Carries out string calls on NUL-terminated ANSI text: copying, joining, measuring, comparing,
 * case conversion and stepping. Comparisons run through CompareFolded and conversions through
 * ConvertString or ConvertBuffer, which take the per-character function to apply as an argument.
 * No memory is allocated and no state is kept, so a destination must already have room for what is
 * written to it.
 */
#include "platform/Strings.h"

#include "kernel/strings/AnsiCharacters.h"

#include <cstring>

namespace {

using CharConversion = uint8_t (*)(uint8_t);

uint8_t Byte(char c)
{
    return static_cast<uint8_t>(c);
}

// A null string reads as empty.
LPCSTR OrEmpty(LPCSTR text)
{
    return text ? text : "";
}

int Sign(int difference)
{
    return (difference > 0) - (difference < 0);
}

int CompareFolded(LPCSTR first, LPCSTR second, CharConversion fold)
{
    const auto* a = reinterpret_cast<const uint8_t*>(OrEmpty(first));
    const auto* b = reinterpret_cast<const uint8_t*>(OrEmpty(second));
    for (;; ++a, ++b) {
        int difference = fold(*a) - fold(*b);
        // A string that is the start of the other sorts first, because its NUL meets a larger
        // byte: "ab" against "abc" ends on 0 - 'c' and gives -1. Testing *a alone is enough once
        // the two bytes are known to match.
        if (difference != 0 || *a == 0)
            return Sign(difference);
    }
}

uint8_t Unchanged(uint8_t c)
{
    return c;
}

// The character form: a "pointer" that is really one character in its low byte.
bool IsCharacterForm(LPCSTR text)
{
    // Null also falls in this range, so ConvertString takes it as character 0 and never reads
    // through it.
    return (reinterpret_cast<uintptr_t>(text) >> 16) == 0;
}

LPSTR ConvertString(LPSTR text, CharConversion convert)
{
    if (IsCharacterForm(text)) {
        // The answer travels in the pointer as well: AnsiUpper given 0x61 returns 0x41, and no
        // memory is touched.
        auto character = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(convert(character)));
    }
    for (char* p = text; *p != '\0'; ++p)
        *p = static_cast<char>(convert(Byte(*p)));
    return text;
}

UINT ConvertBuffer(LPSTR buffer, UINT length, CharConversion convert)
{
    if (!buffer)
        return 0;
    // Only the length ends this loop; a NUL inside the buffer does not.
    for (UINT i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(convert(Byte(buffer[i])));
    return length;
}

} // namespace

LPSTR lstrcpy(LPSTR destination, LPCSTR source)
{
    if (!destination || !source)
        return nullptr;
    // The + 1 carries the NUL along, and memmove allows the two strings to overlap.
    std::memmove(destination, source, std::strlen(source) + 1);
    return destination;
}

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int maxLength)
{
    if (!destination || !source)
        return nullptr;
    if (maxLength < 1)
        return destination;
    // maxLength counts the NUL: with 4, "saver" is cut to "sav" and the NUL lands at index 3. The
    // source is not read past that limit, so it may lack a NUL of its own.
    size_t count = ::strnlen(source, static_cast<size_t>(maxLength - 1));
    std::memmove(destination, source, count);
    destination[count] = '\0';
    return destination;
}

LPSTR lstrcat(LPSTR destination, LPCSTR source)
{
    if (!destination || !source)
        return nullptr;
    // Both lengths are taken before anything moves, so appending a string to itself still works.
    std::memmove(destination + std::strlen(destination), source, std::strlen(source) + 1);
    return destination;
}

int lstrlen(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

int lstrcmp(LPCSTR first, LPCSTR second)
{
    return CompareFolded(first, second, Unchanged);
}

int lstrcmpi(LPCSTR first, LPCSTR second)
{
    return CompareFolded(first, second, platform::AnsiToLowerChar);
}

LPSTR AnsiUpper(LPSTR text)
{
    return ConvertString(text, platform::AnsiToUpperChar);
}

LPSTR AnsiLower(LPSTR text)
{
    return ConvertString(text, platform::AnsiToLowerChar);
}

UINT AnsiUpperBuff(LPSTR buffer, UINT length)
{
    return ConvertBuffer(buffer, length, platform::AnsiToUpperChar);
}

UINT AnsiLowerBuff(LPSTR buffer, UINT length)
{
    return ConvertBuffer(buffer, length, platform::AnsiToLowerChar);
}

LPSTR AnsiNext(LPCSTR current)
{
    if (!current)
        return nullptr;
    // At the NUL the pointer stays put, so a stepping loop cannot run off the end.
    return const_cast<LPSTR>(*current == '\0' ? current : current + 1);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current)
{
    if (!start || !current || current <= start)
        return const_cast<LPSTR>(start);
    return const_cast<LPSTR>(current - 1);
}

BOOL IsCharAlpha(char character)
{
    return platform::IsAnsiAlpha(Byte(character)) ? TRUE : FALSE;
}

BOOL IsCharAlphaNumeric(char character)
{
    return (platform::IsAnsiAlpha(Byte(character)) || (character >= '0' && character <= '9')) ? TRUE : FALSE;
}

BOOL IsCharUpper(char character)
{
    return platform::IsAnsiUpper(Byte(character)) ? TRUE : FALSE;
}

BOOL IsCharLower(char character)
{
    return platform::IsAnsiLower(Byte(character)) ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE)
{
    return FALSE;
}
