#pragma once
// The screen savers the setup dialog offers: file names and descriptions of the Windows folder's
// .scr files other than DOZLA itself.

#include "platform/Types.h"

namespace dozla {

constexpr int MAX_SAVERS = 100;
constexpr size_t kSaverFileSize = 15;
constexpr int kDescriptionSize = 128;

struct SaverEntry {
    char* fileName = nullptr;    // kSaverFileSize buffer
    char* description = nullptr; // kDescriptionSize buffer, the text after "SCRNSAVE :"
};

struct SaverTable {
    HWND combo;
    SaverEntry entries[MAX_SAVERS + 1];
};

// Fills the table and the combo box from the Windows folder and selects `currentSaver`'s entry
// (else the first); false when the table cannot be made.
[[nodiscard]] bool FillSaverList(SaverTable& table, HWND combo, LPCSTR currentSaver);
// The file name whose description is the combo box's text; empty when none matches.
void GetSelectedSaverFile(const SaverTable& table, LPSTR fileName, size_t size);
void FreeSaverTable(SaverTable& table);

} // namespace dozla
