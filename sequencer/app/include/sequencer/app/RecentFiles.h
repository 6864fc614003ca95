#pragma once
// The last four song files, most recent first: kept in KESMO.INI and shown as items 13006-13009 of
// the main window's File menu.

#include "platform/Types.h"

#include <cstddef>

inline constexpr UINT IDM_RECENT_FIRST = 13006;
inline constexpr int kRecentCount = 4;
inline constexpr size_t kRecentNameSize = 144;
// The menu text: "&%d ", then the name with every '&' doubled, cut short to fit.
inline constexpr size_t kRecentItemSize = 154;

class RecentFiles {
public:
    // The menu of the window whose items are kept in step; 0 before it exists.
    explicit RecentFiles(HWND owner)
        : m_owner(owner)
    {
    }

    void Load();
    // Moves the name to the top, or pushes it in pushing the last one out. Names starting with '/'
    // (command-line switches) never enter.
    void Add(LPCSTR name);
    // Opens entry id - IDM_RECENT_FIRST again, even when it is the open song.
    void OpenEntry(UINT id);
    [[nodiscard]] LPCSTR Entry(int index) const { return m_names[index]; }

    // The item text for the entry.
    static void FormatItem(int index, LPCSTR name, LPSTR text);

private:
    void Store(int index, LPCSTR name);
    void UpdateMenu(int index) const;

    HWND m_owner;
    char m_names[kRecentCount][kRecentNameSize] = {};
};
