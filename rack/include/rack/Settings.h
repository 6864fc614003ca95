#pragma once
// The program's private INI file read and written by section and key number, through the program's
// table of names, so that callers never spell a section or key. A number outside the table reads
// the default and writes nothing.

#include "platform/Types.h"

#include <span>

struct SettingsTable {
    const char* fileName;
    std::span<const char* const> sections;
    std::span<const char* const> keys;
};

// BRISANTA.INI and TROMVEL.INI.
extern const SettingsTable kBrisantaSettings;
extern const SettingsTable kTromvelSettings;

class Settings {
public:
    // The program chooses its table once, before the first read or write.
    static void UseTable(const SettingsTable& table);

    static void WriteInt(int section, int key, int value); // as a 16-bit signed number
    static void WriteString(int section, int key, LPCSTR text);
    // "1,2,3,4": the values joined by commas, as many as fit 127 characters.
    static void WriteList(int section, int key, const int* values, int count);
    static void WritePair(int section, int key, int x, int y);
    static UINT ReadInt(int section, int key, int defaultValue);
    static void ReadString(int section, int key, LPCSTR defaultValue, LPSTR buffer, int size);
    // Stores nothing when the key is missing or empty; otherwise every value, 0 past the text's end.
    static void ReadList(int section, int key, int* values, int count);
    // Low word the first number, high word the one after the first comma.
    static DWORD ReadPair(int section, int key, DWORD defaultValue);
};
