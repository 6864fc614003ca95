/*
 * Classifies and case-maps single ANSI bytes by looking them up in tables built at compile time.
 * BuildAnsiTable fills one class array and two mapping arrays, and the character functions each
 * read one of them. The two string functions compare characters by their upper-case forms, so they
 * follow the same pairs as AnsiToUpperChar.
 */
#include "kernel/strings/AnsiCharacters.h"

#include <array>

namespace platform {

namespace {

    // A character has one class or 0 for no letter. The values are compared whole, not as bits, so
    // combining them would make IsAnsiUpper and IsAnsiLower fail.
    enum CharacterClass : uint8_t {
        kUpper = 1,
        kLower = 2,
        kOtherLetter = 4, // the ordinal indicators, letters without a case
    };

    struct AnsiTable {
        std::array<uint8_t, 256> classes {};
        std::array<uint8_t, 256> upper {};
        std::array<uint8_t, 256> lower {};
    };

    // Sets only the crossing directions; that a capital is its own upper form comes from the
    // identity fill in BuildAnsiTable.
    constexpr void AddCasePair(AnsiTable& table, unsigned upper, unsigned lower)
    {
        table.classes[upper] = kUpper;
        table.classes[lower] = kLower;
        table.lower[upper] = static_cast<uint8_t>(lower);
        table.upper[lower] = static_cast<uint8_t>(upper);
    }

    constexpr AnsiTable BuildAnsiTable()
    {
        AnsiTable table;
        // Every byte first maps to itself, so characters without a case pass through unchanged.
        // This has to run before the pairs are added, or it would overwrite them.
        for (unsigned c = 0; c < 256; ++c) {
            table.upper[c] = static_cast<uint8_t>(c);
            table.lower[c] = static_cast<uint8_t>(c);
        }
        for (unsigned c = 'A'; c <= 'Z'; ++c)
            AddCasePair(table, c, c + 0x20);
        // Capitals and small letters lie 0x20 apart here, so 0xC0 pairs with 0xE0 and 0xDE with
        // 0xFE. Skipping 0xD7 also leaves the division sign at 0xF7 without a class.
        for (unsigned c = 0xC0; c <= 0xDE; ++c) {
            if (c != 0xD7) // the multiplication sign sits among the capitals
                AddCasePair(table, c, c + 0x20);
        }
        AddCasePair(table, 0x8A, 0x9A); // S caron
        AddCasePair(table, 0x8C, 0x9C); // ligature OE
        AddCasePair(table, 0x8E, 0x9E); // Z caron
        // Not 0x20 apart like the other pairs, so it has to be given outright.
        AddCasePair(table, 0x9F, 0xFF); // Y diaeresis
        // Lower-case letters without a capital in this set: f hook, micro, sharp s.
        table.classes[0x83] = kLower;
        // Only the class is set, so converting to upper case leaves the character as it is.
        table.classes[0xB5] = kLower;
        table.classes[0xDF] = kLower;
        // These pass IsAnsiAlpha but are neither upper nor lower case.
        table.classes[0xAA] = kOtherLetter;
        table.classes[0xBA] = kOtherLetter;
        return table;
    }

    constexpr AnsiTable kAnsi = BuildAnsiTable();

} // namespace

uint8_t AnsiToUpperChar(uint8_t character)
{
    return kAnsi.upper[character];
}

uint8_t AnsiToLowerChar(uint8_t character)
{
    return kAnsi.lower[character];
}

bool IsAnsiAlpha(uint8_t character)
{
    return kAnsi.classes[character] != 0;
}

bool IsAnsiUpper(uint8_t character)
{
    return kAnsi.classes[character] == kUpper;
}

bool IsAnsiLower(uint8_t character)
{
    return kAnsi.classes[character] == kLower;
}

bool EqualIgnoringAnsiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter where char is signed: a byte from 0x80 up would otherwise become a
        // negative index.
        if (kAnsi.upper[static_cast<uint8_t>(a[i])] != kAnsi.upper[static_cast<uint8_t>(b[i])])
            return false;
    }
    return true;
}

// The pattern must cover the whole name, not just a part of it. Each level of recursion uses up
// one pattern character.
bool MatchesWildcardIgnoringAnsiCase(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*') {
        // The star may take nothing or the whole rest, hence <=. For "*.TXT" and "a.txt", skip 0
        // fails on 'a' against '.', and skip 1 leaves ".txt", which matches.
        for (size_t skip = 0; skip <= name.size(); ++skip)
            if (MatchesWildcardIgnoringAnsiCase(pattern.substr(1), name.substr(skip)))
                return true;
        return false;
    }
    // A '?' stands for exactly one character, so it fails here when the name has run out, as a
    // plain character does.
    if (name.empty())
        return false;
    if (pattern.front() != '?'
        && kAnsi.upper[static_cast<uint8_t>(pattern.front())] != kAnsi.upper[static_cast<uint8_t>(name.front())])
        return false;
    return MatchesWildcardIgnoringAnsiCase(pattern.substr(1), name.substr(1));
}

} // namespace platform
