/*
 * Delivers a change to the main window synchronously, then marks it sent.
 */
#include "sequencer/core/SongChange.h"

#include "sequencer/core/SequencerClient.h"

void NotifySongChange(SongChange& change)
{
    SendMessage(MainWindow(), UM_SONGCHANGED, 0, reinterpret_cast<LPARAM>(&change));
    change.sent = 1;
}
