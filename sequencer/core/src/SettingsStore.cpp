#include "sequencer/core/SettingsStore.h"

#include "platform/Profile.h"

#include <array>
#include <cassert>
#include <string>

namespace {

constexpr LPCSTR kSettingsFile = "KESMO.INI";

constexpr std::array<LPCSTR, 14> kSections = { "Main", "Track", "View", "Presets", "Options", "Sync", "Windows",
    "MIDI Cfg", "Patch Maps", "PatchSetup", "PianoRoll", "Thru", "Metro", "DisableWarnings" };

struct SettingKey {
    uint8_t section;
    LPCSTR key;
};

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
    return kSettings[setting < kSettingCount ? setting : 0];
}

// Numbers are written as the 16-bit "%d" of the original, so they read back through the profile
// integer reader unchanged.
std::string Decimal16(int value)
{
    return std::to_string(static_cast<int16_t>(value));
}

std::string IndexedKey(Setting setting, int index)
{
    return KeyOf(setting).key + Decimal16(index);
}

// The run time's decimal conversion into a 16-bit word: leading white space, a sign, then digits up
// to the first other character; it wraps as the 16-bit original did.
int16_t DecimalWord(const char*& cursor)
{
    const char* p = cursor;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    uint16_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = static_cast<uint16_t>(value * 10u + static_cast<uint16_t>(*p - '0'));
    if (negative)
        value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

} // namespace

LPCSTR SettingsFile(Setting)
{
    return kSettingsFile;
}

LPCSTR SettingSection(Setting setting)
{
    return kSections[KeyOf(setting).section];
}

UINT ReadSettingInt(Setting setting, int defaultValue)
{
    return GetPrivateProfileInt(SettingSection(setting), KeyOf(setting).key, defaultValue, kSettingsFile);
}

void WriteSettingInt(Setting setting, int value)
{
    (void)WritePrivateProfileString(
        SettingSection(setting), KeyOf(setting).key, Decimal16(value).c_str(), kSettingsFile);
}

int ReadSettingString(Setting setting, LPCSTR defaultValue, LPSTR buffer, int size)
{
    return GetPrivateProfileString(
        SettingSection(setting), KeyOf(setting).key, defaultValue, buffer, size, kSettingsFile);
}

void WriteSettingString(Setting setting, LPCSTR text)
{
    (void)WritePrivateProfileString(SettingSection(setting), KeyOf(setting).key, text, kSettingsFile);
}

BOOL ReadSettingList(Setting setting, WindowPlacementRecord& placement)
{
    char text[128];
    if (ReadSettingString(setting, "", text, sizeof text) == 0)
        return FALSE;
    std::array<int16_t, 10> words {};
    const char* cursor = text;
    for (int16_t& word : words) {
        word = DecimalWord(cursor);
        while (*cursor != '\0' && *cursor != ' ')
            ++cursor;
        if (*cursor == ' ')
            ++cursor;
    }
    placement = { kWindowPlacementLength, words[0], words[1], words[2], words[3], words[4], words[5], words[6],
        words[7], words[8], words[9] };
    return TRUE;
}

void WriteSettingList(Setting setting, const WindowPlacementRecord& placement)
{
    const int16_t words[] = { placement.flags, placement.showCommand, placement.minimizedX, placement.minimizedY,
        placement.maximizedX, placement.maximizedY, placement.normalLeft, placement.normalTop, placement.normalRight,
        placement.normalBottom };
    std::string text;
    for (int16_t word : words) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(word);
    }
    WriteSettingString(setting, text.c_str());
}

int ReadIndexedSetting(Setting setting, int index, LPCSTR defaultValue, LPSTR buffer, int size)
{
    return GetPrivateProfileString(
        SettingSection(setting), IndexedKey(setting, index).c_str(), defaultValue, buffer, size, kSettingsFile);
}

void WriteIndexedSetting(Setting setting, int index, LPCSTR text)
{
    (void)WritePrivateProfileString(SettingSection(setting), IndexedKey(setting, index).c_str(), text, kSettingsFile);
}
