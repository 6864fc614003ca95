#include "sequencer/core/KeyList.h"

#include "sequencer/core/SongChange.h"

KeyList::KeyList()
    : ConductorList(CHG_KEY)
{
}

KeyList* KeyList::CreateDefault()
{
    TimedEvent cMajor;
    cMajor.data1 = 0; // no sharps or flats
    cMajor.data2 = 0; // major
    cMajor.data3 = 1; // from bar 1
    cMajor.status = EK_KEY;
    return CreateHolding<KeyList>(cMajor);
}
