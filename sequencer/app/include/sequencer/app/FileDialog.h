#pragma once
// The song file dialogs' pieces: the filter string cut into its parts and the hook that keeps the
// default extension in step with the chosen file type.

#include "platform/CommonDialogs.h"

#include <cstdint>

inline constexpr int kMaxFilterPartsOpen = 9;
inline constexpr int kMaxFilterPartsSave = 8;
inline constexpr size_t kFilterChars = 256;
inline constexpr size_t kExtensionSize = 4;

struct FileDialog {
    OPENFILENAME ofn;
    uint8_t mode = 0; // 0 open, 1 save
    char defaultExtension[kExtensionSize] = {};
    char filter[kFilterChars] = {}; // the string's copy, cut at every '|'
    const char* parts[kMaxFilterPartsOpen] = {};
};

// Loads the string, cuts it at every '|' and keeps a pointer to each part that follows one, at most
// `mostParts`; the first part is the string's start. Returns the number of parts + 1, 0 when the
// string is missing.
int SplitFilterString(UINT stringId, FileDialog& dialog, int mostParts);
// The three characters after "*." of the pattern; empty when it has none.
void ExtensionOfPattern(const char* pattern, char (&extension)[kExtensionSize]);
// The hook of both dialogs (the program's export 2).
UINT FileDialogHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
