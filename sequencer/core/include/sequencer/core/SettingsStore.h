#pragma once
// The sequencer's numbered settings in KESMO.INI: each number names a section and a key, and the
// accessors read and write a setting as an integer, a string, a window placement or an indexed key.
// The store has no defaults of its own: every reader takes the caller's.

#include "platform/Gdi.h"
#include "platform/Types.h"

using Setting = UINT;

inline constexpr Setting CFG_FILE1 = 0; // CFG_FILE1 + i for the recent files 1 to 4
inline constexpr Setting CFG_FILE2 = 1;
inline constexpr Setting CFG_FILE3 = 2;
inline constexpr Setting CFG_FILE4 = 3;
inline constexpr Setting CFG_METRONOME = 4;
inline constexpr Setting CFG_SAVE_SETTINGS = 5;
inline constexpr Setting CFG_FILE_PATH = 6;
inline constexpr Setting CFG_MS_PER_CLOCK = 7;
inline constexpr Setting CFG_SYNC_OUT_PORT = 8;
inline constexpr Setting CFG_MAX_TRACKS = 9;
inline constexpr Setting CFG_MIDI_IN = 10;
inline constexpr Setting CFG_WRITE_MUTED_TRACKS = 11;
inline constexpr Setting CFG_MIDI_IS_WAVE = 12;
inline constexpr Setting CFG_MAIN_WINDOW = 13;
inline constexpr Setting CFG_PPQ = 14;
inline constexpr Setting CFG_MIDI_THRU = 15;
inline constexpr Setting CFG_DEF_PORT = 16;
inline constexpr Setting CFG_DEF_CHAN = 17;
inline constexpr Setting CFG_DEF_FOLLOW_TRACK = 18;
inline constexpr Setting CFG_THRU_POOL_SIZE = 19;
inline constexpr Setting CFG_DDUR = 20;
inline constexpr Setting CFG_UDUR = 21;
inline constexpr Setting CFG_D_N_A = 22;
inline constexpr Setting CFG_ONE_LINE_HELP = 23;
inline constexpr Setting CFG_DISABLE = 24;
inline constexpr Setting kSettingCount = 25;

// A window's placement as ten 16-bit words behind a length word, in the order the "Main" key
// stores them.
struct WindowPlacementRecord {
    WORD length = 0; // 22 once read
    int16_t flags = 0;
    int16_t showCommand = 0;
    int16_t minimizedX = 0;
    int16_t minimizedY = 0;
    int16_t maximizedX = 0;
    int16_t maximizedY = 0;
    int16_t normalLeft = 0;
    int16_t normalTop = 0;
    int16_t normalRight = 0;
    int16_t normalBottom = 0;
};

inline constexpr WORD kWindowPlacementLength = 22;

// "KESMO.INI" for every setting.
[[nodiscard]] LPCSTR SettingsFile(Setting setting);
// The section that holds the setting's key.
[[nodiscard]] LPCSTR SettingSection(Setting setting);

// The key as a 16-bit number, or the default cast to 16 bits when it is missing (-1 gives 0xFFFF).
[[nodiscard]] UINT ReadSettingInt(Setting setting, int defaultValue);
void WriteSettingInt(Setting setting, int value);

// Copies at most size - 1 characters; returns the count copied.
int ReadSettingString(Setting setting, LPCSTR defaultValue, LPSTR buffer, int size);
void WriteSettingString(Setting setting, LPCSTR text);

// TRUE with the record filled (missing numbers read as 0); FALSE, the record untouched, when the
// key is missing or empty.
[[nodiscard]] BOOL ReadSettingList(Setting setting, WindowPlacementRecord& placement);
void WriteSettingList(Setting setting, const WindowPlacementRecord& placement);

// The key is the setting's key followed by the index in decimal ("disable11534").
int ReadIndexedSetting(Setting setting, int index, LPCSTR defaultValue, LPSTR buffer, int size);
void WriteIndexedSetting(Setting setting, int index, LPCSTR text);

// Further accessor kinds of the store; nothing in the sequencer calls them yet. Readers of numbers
// take them as ReadSettingList does: missing positions read as 0, and a missing or empty key gives
// FALSE (or the default) with nothing changed.

// count numbers, each written followed by a blank ("1 2 3 ").
[[nodiscard]] BOOL ReadSettingNumbers(Setting setting, int16_t* values, int count);
void WriteSettingNumbers(Setting setting, const int16_t* values, int count);

// Three numbers "%d %d %d", read back packed into one colour (the low byte of each).
[[nodiscard]] COLORREF ReadSettingColor(Setting setting, COLORREF defaultColor);
void WriteSettingColor(Setting setting, int red, int green, int blue);

// Two numbers "%d,%d".
[[nodiscard]] BOOL ReadSettingPair(Setting setting, int16_t& first, int16_t& second);
void WriteSettingPair(Setting setting, int first, int second);

// A placement under the setting's key followed by the index in decimal.
[[nodiscard]] BOOL ReadIndexedSettingList(Setting setting, int index, WindowPlacementRecord& placement);
void WriteIndexedSettingList(Setting setting, int index, const WindowPlacementRecord& placement);

// Strings in "KXPatch.ini" (patchMap TRUE) or "KESMO.INI", addressed by a section name and a
// decimal key, by a section name and a setting's key, or by a section index and a name followed by
// an index ("%s%d").
[[nodiscard]] LPCSTR ProfileFile(BOOL patchMap);
int ReadNumberedKey(BOOL patchMap, LPCSTR section, int key, LPCSTR defaultValue, LPSTR buffer, int size);
void WriteNumberedKey(BOOL patchMap, LPCSTR section, int key, LPCSTR text);
int ReadSectionSetting(BOOL patchMap, LPCSTR section, Setting setting, LPCSTR defaultValue, LPSTR buffer, int size);
void WriteSectionSetting(BOOL patchMap, LPCSTR section, Setting setting, LPCSTR text);
int ReadIndexedSectionKey(
    BOOL patchMap, UINT section, LPCSTR name, int index, LPCSTR defaultValue, LPSTR buffer, int size);
void WriteIndexedSectionKey(BOOL patchMap, UINT section, LPCSTR name, int index, LPCSTR text);
// The section's key names, each NUL-terminated, then a final NUL; the count excludes the final NUL.
int ReadSectionKeyNames(BOOL patchMap, LPCSTR section, LPSTR buffer, int size);
