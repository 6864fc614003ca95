/*
 * Sets a player's start position and playback from two command-line queries; without an answer it
 * takes the first item and does not play.
 */
#include "CommandLineStart.h"

#include "CommandLine.h"
#include "PlayListBase.h"
#include "Transport.h"

void StartFromCommandLine(const CommandLine* line, uint8_t unit, PlayListBase& list, Transport& transport)
{
    int16_t track = 0;
    if (line && line->Query(unit, CommandLineKind::Track, &track))
        list.SetCurrent(track);
    else
        list.First();
    uint16_t stayStopped = 1;
    if (line && line->Query(unit, CommandLineKind::StayStopped, &stayStopped) && !stayStopped)
        transport.Play();
}
