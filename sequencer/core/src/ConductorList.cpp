/*
 * Releases a conductor list's lock, reporting its change when the lock was for writing and the
 * caller wants a notice, and inserts one event under an exclusive lock held for just that
 * insertion.
 */
#include "sequencer/core/ConductorList.h"

#include "sequencer/core/SongChange.h"

#include "engine/EngineImports.h"

int16_t ConductorList::Release(uint16_t notify)
{
    bool wasWrite = false;
    const int16_t result = Unlock(wasWrite);
    if (wasWrite && notify) {
        SongChange change = MakeSongChange(-1, m_changeMask);
        NotifySongChange(change);
    }
    return result;
}

bool ConductorList::InsertOnly(ConductorList& list, const TimedEvent& event)
{
    EventCursor cursor;
    if (EngCursorAttach(&cursor, &list, kLockExclusive) != 0)
        return false;
    const bool inserted = EngInsertEvent(&cursor, &event) == 0;
    DetachCursor(cursor, 0);
    return inserted;
}
