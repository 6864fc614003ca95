/*
 * Reads and writes program settings as text in two profile files. A Setting picks a kSettings row,
 * which gives a key name and, through kSections, a section name; the profile calls do the file
 * work. Placements, colours, pairs and number lists share ReadNumbers and WriteNumbers, which
 * convert between a line of separated decimals and 16-bit words. The later functions let the
 * caller name the section and choose the file with patchMap. Nothing is cached here, so a read
 * goes back to the profile.
 */
#include "sequencer/core/SettingsStore.h"

#include "platform/Profile.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>
#include <string>

namespace {

constexpr LPCSTR kSettingsFile = "KESMO.INI";
constexpr LPCSTR kPatchMapFile = "KXPatch.ini";

constexpr std::array<LPCSTR, 14> kSections = { "Main", "Track", "View", "Presets", "Options", "Sync", "Windows",
    "MIDI Cfg", "Patch Maps", "PatchSetup", "PianoRoll", "Thru", "Metro", "DisableWarnings" };

// The section is an index into kSections, so reordering that array redirects the rows below.
struct SettingKey {
    uint8_t section;
    LPCSTR key;
};

// KeyOf indexes this table by the Setting value, so rows must keep the order of that enumeration.
// Row { 12, "ddur" } is key ddur in section Metro. A row left out still compiles and leaves a null
// key at the end.
constexpr std::array<SettingKey, kSettingCount> kSettings = { {
    { 3, "File 1" },
    { 3, "File 2" },
    { 3, "File 3" },
    { 3, "File 4" },
    { 4, "Metronome" },
    { 4, "Save Settings" },
    { 4, "FilePath" },
    { 5, "msPerClock" },
    { 5, "SyncOutPort" },
    { 4, "MaxTracks" },
    { 4, "MidiIn" },
    { 4, "WriteMutedTracks" },
    { 4, "MidiIsWave" },
    { 6, "Main" },
    { 4, "ppq" },
    { 11, "MidiThru" },
    { 11, "DefPort" },
    { 11, "DefChan" },
    { 11, "DefFollowTrack" },
    { 11, "ThruPoolSize" },
    { 12, "ddur" },
    { 12, "udur" },
    { 10, "d_n_a" },
    { 4, "DoOneLineHelp" },
    { 13, "disable" },
} };

const SettingKey& KeyOf(Setting setting)
{
    assert(setting < kSettingCount);
    // With assertions off, a setting out of range falls back to row 0 instead of reading past the
    // table.
    return kSettings[setting < kSettingCount ? setting : 0];
}

// Numbers are written as the 16-bit "%d" of the original, so they read back through the profile
// integer reader unchanged.
std::string Decimal16(int value)
{
    // The cast wraps at 16 bits: 40000 is written as -25536.
    return std::to_string(static_cast<int16_t>(value));
}

LPCSTR SectionName(UINT section)
{
    assert(section < kSections.size());
    // A section out of range falls back to "Main" when assertions are off.
    return kSections[section < kSections.size() ? section : 0];
}

// The name followed by the index in decimal ("%s%d").
std::string IndexedKey(LPCSTR name, int index)
{
    return name + Decimal16(index);
}

// The run time's decimal conversion into a 16-bit word: leading white space, a sign, then digits up
// to the first other character; it wraps as the 16-bit original did.
int16_t DecimalWord(const char*& cursor)
{
    // Parsing runs on a copy, so the caller's cursor stays at the start of the number and
    // ParseNumbers does the skipping.
    const char* p = cursor;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    uint16_t value = 0;
    // Each step is cut to 16 bits, so "70000" gives 4464.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = static_cast<uint16_t>(value * 10u + static_cast<uint16_t>(*p - '0'));
    // Negating in unsigned arithmetic lets "-32768" come out exactly, although 32768 has no
    // positive 16-bit form.
    if (negative)
        value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

// Numbers one after another as the run time's conversion reads them: each from the current
// character, then past the next separator. Positions the text does not reach read as 0.
void ParseNumbers(const char* text, char separator, std::span<int16_t> words)
{
    const char* cursor = text;
    for (int16_t& word : words) {
        word = DecimalWord(cursor);
        // Drops whatever follows the digits up to the separator, so "12x,34" gives 12 and 34. An
        // empty position reads as 0: "5,,7" gives 5, 0, 7.
        while (*cursor != '\0' && *cursor != separator)
            ++cursor;
        // At the end of the text the cursor stays on the terminator, which is what makes the
        // remaining words 0.
        if (*cursor == separator)
            ++cursor;
    }
}

// "%d" numbers between separators; a trailing separator follows every number, as "%d " does.
std::string JoinNumbers(std::span<const int16_t> words, char separator, bool trailing)
{
    std::string text;
    for (int16_t word : words) {
        // The words 1 and 2 with a comma give "1,2"; with a trailing space they give "1 2 ".
        if (!text.empty() && !trailing)
            text += separator;
        text += std::to_string(word);
        if (trailing)
            text += separator;
    }
    return text;
}

// Reads the key into the words; FALSE, the words untouched, when it is missing or empty.
BOOL ReadNumbers(LPCSTR section, LPCSTR key, char separator, std::span<int16_t> words)
{
    char text[128];
    // The profile call returns the number of characters copied, so 0 covers both a missing and an
    // empty value. The buffer cuts longer text at 127 characters.
    if (GetPrivateProfileString(section, key, "", text, sizeof text, kSettingsFile) == 0)
        return FALSE;
    ParseNumbers(text, separator, words);
    return TRUE;
}

void WriteNumbers(LPCSTR section, LPCSTR key, std::span<const int16_t> words, char separator, bool trailing)
{
    (void)WritePrivateProfileString(section, key, JoinNumbers(words, separator, trailing).c_str(), kSettingsFile);
}

BOOL ReadPlacement(LPCSTR section, LPCSTR key, WindowPlacementRecord& placement)
{
    std::array<int16_t, 10> words {};
    if (!ReadNumbers(section, key, ' ', words))
        return FALSE;
    // The length field is not in the file and is filled in from the constant. The ten words must
    // keep the order WritePlacement uses, or saved positions land in the wrong fields.
    placement = { kWindowPlacementLength, words[0], words[1], words[2], words[3], words[4], words[5], words[6],
        words[7], words[8], words[9] };
    return TRUE;
}

void WritePlacement(LPCSTR section, LPCSTR key, const WindowPlacementRecord& placement)
{
    const int16_t words[] = { placement.flags, placement.showCommand, placement.minimizedX, placement.minimizedY,
        placement.maximizedX, placement.maximizedY, placement.normalLeft, placement.normalTop, placement.normalRight,
        placement.normalBottom };
    WriteNumbers(section, key, words, ' ', false);
}

} // namespace

LPCSTR SettingsFile(Setting)
{
    // The argument is ignored because the settings in the table share one file; the patch map file
    // is reached through ProfileFile.
    return kSettingsFile;
}

LPCSTR SettingSection(Setting setting)
{
    return SectionName(KeyOf(setting).section);
}

UINT ReadSettingInt(Setting setting, int defaultValue)
{
    // A negative default comes back as its unsigned form, so callers narrow the result to the
    // signed type they hold.
    return GetPrivateProfileInt(SettingSection(setting), KeyOf(setting).key, defaultValue, kSettingsFile);
}

void WriteSettingInt(Setting setting, int value)
{
    (void)WritePrivateProfileString(
        SettingSection(setting), KeyOf(setting).key, Decimal16(value).c_str(), kSettingsFile);
}

// Returns the number of characters copied, without the terminator; size is the capacity of buffer.
int ReadSettingString(Setting setting, LPCSTR defaultValue, LPSTR buffer, int size)
{
    return GetPrivateProfileString(
        SettingSection(setting), KeyOf(setting).key, defaultValue, buffer, size, kSettingsFile);
}

// The text goes to the profile call unchanged, so a null pointer removes the key.
void WriteSettingString(Setting setting, LPCSTR text)
{
    (void)WritePrivateProfileString(SettingSection(setting), KeyOf(setting).key, text, kSettingsFile);
}

// On FALSE the placement keeps what the caller had in it, so defaults can be set beforehand.
BOOL ReadSettingList(Setting setting, WindowPlacementRecord& placement)
{
    return ReadPlacement(SettingSection(setting), KeyOf(setting).key, placement);
}

void WriteSettingList(Setting setting, const WindowPlacementRecord& placement)
{
    WritePlacement(SettingSection(setting), KeyOf(setting).key, placement);
}

int ReadIndexedSetting(Setting setting, int index, LPCSTR defaultValue, LPSTR buffer, int size)
{
    // The index is appended to the key name, so key "Main" with index 2 is looked up as "Main2".
    // The temporary string lives until the call returns.
    return GetPrivateProfileString(
        SettingSection(setting), IndexedKey(KeyOf(setting).key, index).c_str(), defaultValue, buffer, size, kSettingsFile);
}

void WriteIndexedSetting(Setting setting, int index, LPCSTR text)
{
    (void)WritePrivateProfileString(SettingSection(setting), IndexedKey(KeyOf(setting).key, index).c_str(), text, kSettingsFile);
}

BOOL ReadSettingNumbers(Setting setting, int16_t* values, int count)
{
    // A negative count becomes an empty span. A non-empty key still returns TRUE then, with no
    // value stored.
    return ReadNumbers(SettingSection(setting), KeyOf(setting).key, ' ',
        std::span(values, static_cast<size_t>(std::max(count, 0))));
}

void WriteSettingNumbers(Setting setting, const int16_t* values, int count)
{
    // Written with a space after the last number too, which ParseNumbers steps over when reading
    // back.
    WriteNumbers(SettingSection(setting), KeyOf(setting).key,
        std::span(values, static_cast<size_t>(std::max(count, 0))), ' ', true);
}

COLORREF ReadSettingColor(Setting setting, COLORREF defaultColor)
{
    std::array<int16_t, 3> rgb {};
    if (!ReadNumbers(SettingSection(setting), KeyOf(setting).key, ' ', rgb))
        return defaultColor;
    // RGB keeps the low byte of each part, so a stored 300 reads as 44. Parts missing from the
    // text are 0.
    return RGB(rgb[0], rgb[1], rgb[2]);
}

void WriteSettingColor(Setting setting, int red, int green, int blue)
{
    const int16_t rgb[] = { static_cast<int16_t>(red), static_cast<int16_t>(green), static_cast<int16_t>(blue) };
    WriteNumbers(SettingSection(setting), KeyOf(setting).key, rgb, ' ', false);
}

BOOL ReadSettingPair(Setting setting, int16_t& first, int16_t& second)
{
    // Parsed into a local array, so first and second keep their values when the key is missing or
    // empty.
    std::array<int16_t, 2> pair {};
    if (!ReadNumbers(SettingSection(setting), KeyOf(setting).key, ',', pair))
        return FALSE;
    first = pair[0];
    second = pair[1];
    return TRUE;
}

void WriteSettingPair(Setting setting, int first, int second)
{
    const int16_t pair[] = { static_cast<int16_t>(first), static_cast<int16_t>(second) };
    // Pairs use a comma where the other lists use a space; ReadSettingPair depends on the same
    // separator.
    WriteNumbers(SettingSection(setting), KeyOf(setting).key, pair, ',', false);
}

BOOL ReadIndexedSettingList(Setting setting, int index, WindowPlacementRecord& placement)
{
    return ReadPlacement(SettingSection(setting), IndexedKey(KeyOf(setting).key, index).c_str(), placement);
}

void WriteIndexedSettingList(Setting setting, int index, const WindowPlacementRecord& placement)
{
    WritePlacement(SettingSection(setting), IndexedKey(KeyOf(setting).key, index).c_str(), placement);
}

LPCSTR ProfileFile(BOOL patchMap)
{
    return patchMap ? kPatchMapFile : kSettingsFile;
}

int ReadNumberedKey(BOOL patchMap, LPCSTR section, int key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    // The number itself is the key name, in the signed 16-bit form that WriteNumberedKey also
    // uses, so both address the same entry.
    return GetPrivateProfileString(section, Decimal16(key).c_str(), defaultValue, buffer, size, ProfileFile(patchMap));
}

void WriteNumberedKey(BOOL patchMap, LPCSTR section, int key, LPCSTR text)
{
    (void)WritePrivateProfileString(section, Decimal16(key).c_str(), text, ProfileFile(patchMap));
}

int ReadSectionSetting(BOOL patchMap, LPCSTR section, Setting setting, LPCSTR defaultValue, LPSTR buffer, int size)
{
    // Takes just the key name from the table; the row's own section is replaced by the caller's.
    return GetPrivateProfileString(section, KeyOf(setting).key, defaultValue, buffer, size, ProfileFile(patchMap));
}

void WriteSectionSetting(BOOL patchMap, LPCSTR section, Setting setting, LPCSTR text)
{
    (void)WritePrivateProfileString(section, KeyOf(setting).key, text, ProfileFile(patchMap));
}

int ReadIndexedSectionKey(
    BOOL patchMap, UINT section, LPCSTR name, int index, LPCSTR defaultValue, LPSTR buffer, int size)
{
    // Here section is an index into kSections, unlike the section names taken by the functions
    // above.
    return GetPrivateProfileString(
        SectionName(section), IndexedKey(name, index).c_str(), defaultValue, buffer, size, ProfileFile(patchMap));
}

void WriteIndexedSectionKey(BOOL patchMap, UINT section, LPCSTR name, int index, LPCSTR text)
{
    (void)WritePrivateProfileString(SectionName(section), IndexedKey(name, index).c_str(), text, ProfileFile(patchMap));
}

int ReadSectionKeyNames(BOOL patchMap, LPCSTR section, LPSTR buffer, int size)
{
    // A null key asks the profile call for the key names of the section, returned as consecutive
    // terminated strings with an empty one at the end.
    return GetPrivateProfileString(section, nullptr, "", buffer, size, ProfileFile(patchMap));
}
