/*
 * Reads and writes program settings in a private INI file. Callers name a setting by section and
 * key numbers, which PlaceOf turns into texts from the current table. The same number can mean
 * different things: key 6 is "Component Order" in one table and "The Card" in the other, so a
 * program that does not use the default table must call UseTable before its first access. Numbers
 * are written as signed 16-bit values. Writes outside the table are dropped, and reads there fall
 * back to the default.
 */
#include "rack/Settings.h"

#include "platform/Profile.h"
#include "platform/Strings.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kBrisantaSections[] = { "Main Settings", "Mixer", "CD Player", "DAT Player", "MIDI Player" };
constexpr const char* kBrisantaKeys[] = { "Dir", "ListDir", "Volume", "Mute", "Auto", "Interval", "Component Order",
    "Play Mode", "Editor", "Auto Audition" };
constexpr const char* kTromvelSections[] = { "Mixer", "Hot Key" };
constexpr const char* kTromvelKeys[] = { "Dir", "ListDir", "Volume", "Mute", "Auto", "Interval", "The Card", "Guess",
    "Key", "Alt", "Shift", "On Top", "Auto Audition" };

constexpr int kListBufferBytes = 128;
constexpr int kListReadChars = 146;
constexpr int kPairReadChars = 12;

const SettingsTable* g_table = &kBrisantaSettings;

struct Place {
    const char* section = nullptr;
    const char* key = nullptr;
    explicit operator bool() const { return section && key; }
};

// Both numbers are checked against the current table; a bad one gives an empty Place, which tests
// as false.
Place PlaceOf(int section, int key)
{
    if (section < 0 || key < 0 || static_cast<size_t>(section) >= g_table->sections.size()
        || static_cast<size_t>(key) >= g_table->keys.size())
        return {};
    return { g_table->sections[static_cast<size_t>(section)], g_table->keys[static_cast<size_t>(key)] };
}

void Write(int section, int key, const char* text)
{
    if (Place place = PlaceOf(section, key))
        WritePrivateProfileString(place.section, place.key, text, g_table->fileName);
}

// atol's reading kept to 16 bits: blanks, a sign, then digits up to the first other character.
int NumberAt(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Unsigned arithmetic wraps without undefined behaviour on long digit strings. The final cast
    // keeps the low 16 bits, so 70000 reads as 4464.
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + static_cast<uint32_t>(*text - '0');
    if (negative)
        value = 0u - value;
    return static_cast<SHORT>(value);
}

} // namespace

const SettingsTable kBrisantaSettings { "BRISANTA.INI", kBrisantaSections, kBrisantaKeys };
const SettingsTable kTromvelSettings { "TROMVEL.INI", kTromvelSections, kTromvelKeys };

// Keeps the address and makes no copy, so the table must outlive its use.
void Settings::UseTable(const SettingsTable& table)
{
    g_table = &table;
}

void Settings::WriteInt(int section, int key, int value)
{
    // Eight bytes hold the longest value, -32768, and its terminator. A value out of range wraps:
    // 40000 is written as -25536.
    char text[8];
    std::snprintf(text, sizeof text, "%d", static_cast<SHORT>(value));
    Write(section, key, text);
}

// A null text makes WritePrivateProfileString remove the key.
void Settings::WriteString(int section, int key, LPCSTR text)
{
    Write(section, key, text);
}

void Settings::WriteList(int section, int key, const int* values, int count)
{
    char text[kListBufferBytes] = "";
    size_t length = 0;
    for (int i = 0; i < count; ++i) {
        char number[8];
        int written = std::snprintf(number, sizeof number, "%d,", static_cast<SHORT>(values[i]));
        // A list longer than the buffer keeps the values that fit.
        if (length + static_cast<size_t>(written) >= sizeof text)
            break;
        std::memcpy(text + length, number, static_cast<size_t>(written) + 1);
        length += static_cast<size_t>(written);
    }
    // Drops the comma after the last value; a list without values is written as an empty text.
    if (length > 0)
        text[length - 1] = '\0';
    Write(section, key, text);
}

void Settings::WritePair(int section, int key, int x, int y)
{
    // Room for two numbers of six characters, the comma and the terminator.
    char text[kPairReadChars + 2];
    std::snprintf(text, sizeof text, "%d,%d", static_cast<SHORT>(x), static_cast<SHORT>(y));
    Write(section, key, text);
}

UINT Settings::ReadInt(int section, int key, int defaultValue)
{
    Place place = PlaceOf(section, key);
    if (!place)
        return static_cast<UINT>(defaultValue);
    return GetPrivateProfileInt(place.section, place.key, defaultValue, g_table->fileName);
}

void Settings::ReadString(int section, int key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    if (Place place = PlaceOf(section, key)) {
        GetPrivateProfileString(place.section, place.key, defaultValue, buffer, size, g_table->fileName);
        return;
    }
    if (size > 0)
        lstrcpyn(buffer, defaultValue ? defaultValue : "", size);
}

void Settings::ReadList(int section, int key, int* values, int count)
{
    char text[kListReadChars + 1] = "";
    ReadString(section, key, "", text, sizeof text);
    // A missing or empty entry leaves the caller's values untouched, so they can serve as
    // defaults.
    if (!text[0])
        return;
    const char* at = text;
    for (int i = 0; i < count; ++i) {
        // A short list is filled up with zeros: "5,7" read for three values gives 5, 7, 0.
        values[i] = at ? NumberAt(at) : 0;
        if (at)
            if ((at = std::strchr(at, ',')))
                ++at;
    }
}

DWORD Settings::ReadPair(int section, int key, DWORD defaultValue)
{
    char text[kPairReadChars + 1] = "";
    ReadString(section, key, "", text, sizeof text);
    if (!text[0])
        return defaultValue;
    const char* comma = std::strchr(text, ',');
    // The first number goes into the low word and the second, or 0 without a comma, into the high
    // word: "10,20" gives 0x0014000A.
    return MAKELONG(static_cast<WORD>(NumberAt(text)), static_cast<WORD>(comma ? NumberAt(comma + 1) : 0));
}
