/*
 * Keeps the list of recently used songs, newest first, in memory, in the settings and in the menu
 * at once. Load fills the list from the settings, Add moves or inserts a name at the top, and
 * Store writes one slot to all three places. OpenEntry turns a menu command back into a slot and
 * opens that song.
 */
#include "sequencer/app/RecentFiles.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/SongDocument.h"

#include "engine/Song.h"
#include "sequencer/core/SettingsStore.h"

#include "platform/Menus.h"
#include "platform/Strings.h"

#include <cstring>

void RecentFiles::FormatItem(int index, LPCSTR name, LPSTR text)
{
    size_t length = static_cast<size_t>(wsprintf(text, "&%d ", index + 1));
    for (LPCSTR c = name; *c; ++c) {
        // An ampersand is doubled so that the menu shows it and does not underline the next
        // letter: slot 0 with "A&B.MID" becomes "&1 A&&B.MID". Both characters must fit, or the
        // text ends before them.
        const size_t needed = *c == '&' ? 2 : 1;
        if (length + needed > kRecentItemSize - 1)
            break;
        if (*c == '&')
            text[length++] = '&';
        text[length++] = *c;
    }
    text[length] = '\0';
}

void RecentFiles::Store(int index, LPCSTR name)
{
    if (m_names[index] != name)
        lstrcpyn(m_names[index], name, kRecentNameSize);
    WriteSettingString(CFG_FILE1 + index, m_names[index]);
    UpdateMenu(index);
}

void RecentFiles::UpdateMenu(int index) const
{
    const HMENU menu = m_owner ? GetMenu(m_owner) : HMENU();
    if (!menu)
        return;
    char text[kRecentItemSize];
    FormatItem(index, m_names[index], text);
    ModifyMenu(menu, IDM_RECENT_FIRST + index, MF_BYCOMMAND | MF_STRING, IDM_RECENT_FIRST + index, text);
}

void RecentFiles::Load()
{
    for (int i = 0; i < kRecentCount; ++i) {
        ReadSettingString(CFG_FILE1 + i, "", m_names[i], kRecentNameSize);
        UpdateMenu(i);
    }
}

void RecentFiles::Add(LPCSTR name)
{
    if (!name || name[0] == '/')
        return;
    // The name may point into the list itself, which the shift below overwrites.
    char copy[kRecentNameSize];
    lstrcpyn(copy, name, sizeof copy);
    int position = kRecentCount - 1;
    for (int i = 0; i < kRecentCount; ++i) {
        if (lstrcmpi(m_names[i], copy) == 0) {
            position = i;
            break;
        }
    }
    // Runs from the back so that no name is lost. With A, B, C, D and C added, slot 2 gets B, slot
    // 1 gets A and slot 0 gets C, while D stays.
    for (int i = position; i >= 1; --i)
        Store(i, m_names[i - 1]);
    Store(0, copy);
}

void RecentFiles::OpenEntry(UINT id)
{
    const int index = static_cast<int>(id - IDM_RECENT_FIRST);
    if (index < 0 || index >= kRecentCount)
        return;
    SongDocument* document = Objects().document;
    if (!document)
        return;
    char name[kRecentNameSize];
    lstrcpy(name, m_names[index]);
    const uint8_t result = document->Open(name, true);
    document->UpdateCaption();
    // An empty entry or a cancelled save question leaves the song and its unsaved changes alone.
    if (result != DOC_NOT_OPENED && result != DOC_CANCELLED)
        TheSong().modified = 0;
}
