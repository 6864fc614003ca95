/*
 * Lists the Windows folder's .scr files whose module description marks them as savers, and turns
 * the combo box's text back into a file name. Each file kept becomes a pair of heap buffers in the
 * table, and its description is also added to the combo box. Lookup goes by text and not by
 * position, so the order of the combo box's items does not matter. Filling resets the table
 * without freeing it, so a filled table must go through FreeSaverTable first.
 */
#include "SaverTable.h"

#include "ModuleDescription.h"
#include "platform/Controls.h"
#include "platform/Drives.h"
#include "platform/FindFiles.h"
#include "platform/Windows.h"

#include <cstring>
#include <string>

namespace dozla {

namespace {

constexpr const char* kSaverPrefix = "SCRNSAVE :";
constexpr const char* kOwnDescription = "Quorvan Audio";

void CopyBounded(char* to, const char* from, size_t size)
{
    // strncpy writes no terminator when the source is too long, so the last byte is set by hand;
    // `size` must be at least 1.
    std::strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}

// Keeps the file when its description is a saver's other than DOZLA's own.
bool Keep(SaverTable& table, int& kept, const char* fileName)
{
    char description[kDescriptionSize];
    if (ReadModuleDescription(fileName, description, sizeof description) != 0)
        return false;
    size_t prefix = std::strlen(kSaverPrefix);
    if (std::strncmp(description, kSaverPrefix, prefix) != 0)
        return false;
    // "SCRNSAVE : Stars" gives " Stars" here, and the comparison below skips the blank. Testing
    // `*text` first keeps `text + 1` from passing the end of an empty text.
    const char* text = description + prefix; // with the blank after the colon
    if (*text && std::strcmp(text + 1, kOwnDescription) == 0)
        return false;
    // At the limit further files are passed over, so the table's extra last entry stays null.
    if (kept >= MAX_SAVERS)
        return false;
    SaverEntry& entry = table.entries[kept++];
    entry.fileName = new char[kSaverFileSize];
    CopyBounded(entry.fileName, fileName, kSaverFileSize);
    entry.description = new char[kDescriptionSize];
    CopyBounded(entry.description, text, kDescriptionSize);
    SendMessage(table.combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.description));
    return true;
}

} // namespace

bool FillSaverList(SaverTable& table, HWND combo, LPCSTR currentSaver)
{
    table = SaverTable {};
    table.combo = combo;
    char windows[144];
    UINT length = GetWindowsDirectory(windows, sizeof windows);
    // When the buffer is too small, GetWindowsDirectory returns the size it needs, so a result
    // this large means no usable path.
    if (length == 0 || length >= sizeof windows)
        return false;
    std::string pattern = std::string(windows) + "\\*.scr";
    int kept = 0;
    find_t found {};
    for (unsigned done = _dos_findfirst(pattern.c_str(), _A_NORMAL, &found); done == 0; done = _dos_findnext(&found))
        Keep(table, kept, found.name);
    int select = 0;
    for (int i = 0; i < kept; ++i)
        if (currentSaver && std::strcmp(table.entries[i].fileName, currentSaver) == 0) {
            // The combo box is asked for the position, since its order may differ from the
            // table's; a negative answer falls back to the first item.
            LRESULT at = SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(table.entries[i].description));
            select = at < 0 ? 0 : static_cast<int>(at);
            break;
        }
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(select), 0);
    return true;
}

void GetSelectedSaverFile(const SaverTable& table, LPSTR fileName, size_t size)
{
    fileName[0] = '\0';
    char text[kDescriptionSize] = "";
    GetWindowText(table.combo, text, sizeof text);
    // Unused entries have a null description and are skipped. Where two savers share a
    // description, the first in the table wins.
    for (const SaverEntry& entry : table.entries)
        if (entry.description && std::strcmp(entry.description, text) == 0) {
            CopyBounded(fileName, entry.fileName, size);
            return;
        }
}

void FreeSaverTable(SaverTable& table)
{
    for (SaverEntry& entry : table.entries) {
        delete[] entry.fileName;
        delete[] entry.description;
        // Nulling the pointers lets a second call delete nothing.
        entry = SaverEntry {};
    }
}

} // namespace dozla
