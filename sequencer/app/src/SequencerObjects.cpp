/*
 * Gives access to the one shared object set and the client's song.
 */
#include "sequencer/app/SequencerObjects.h"

#include "sequencer/core/SequencerClient.h"

#include "engine/EngineClient.h"

SequencerObjects& Objects()
{
    static SequencerObjects objects;
    return objects;
}

Song& TheSong()
{
    return SequencerClient()->song;
}
